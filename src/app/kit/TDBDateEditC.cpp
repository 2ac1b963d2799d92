/*
 * Edits a date field as masked text, typed or picked from a popup calendar. Both ways put the
 * dataset into edit first and end in GravarNoCampo, which checks the date before writing it. The
 * flags of ligacao_ keep the two directions apart: lendo while the field is shown, digitando while
 * typing starts the edit.
 */
#include "app/kit/TDBDateEditC.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include "app/kit/GravacaoCampo.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TDBDateEditC::TDBDateEditC(QWidget* parent) : QLineEdit(parent) {
  setInputMask("99/99/9999;_");
  auto* calendario = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
  calendario->setToolTip("Calendário");
  connect(calendario, &QAction::triggered, this, &TDBDateEditC::AbrirCalendario);
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (ligacao_.lendo || DataSource() == nullptr) return;
    // LerDoCampo returns at once while digitando is set, so a reading caused by Editar cannot
    // replace what the user has just typed.
    ligacao_.digitando = true;
    DataSource()->Editar();
    ligacao_.digitando = false;
  });
}

// The mask leaves its slashes in the text even when nothing was typed, so a digit is looked for
// instead of an empty string.
bool TDBDateEditC::Vazio() const {
  for (QChar c : text())
    if (c.isDigit()) return false;
  return true;
}

void TDBDateEditC::AbrirCalendario() {
  auto* cal = new QCalendarWidget(this);
  cal->setWindowFlags(Qt::Popup);
  cal->setAttribute(Qt::WA_DeleteOnClose);
  const QDate atual = QDate::fromString(text(), "dd/MM/yyyy");
  if (atual.isValid()) cal->setSelectedDate(atual);
  connect(cal, &QCalendarWidget::clicked, this, [this, cal](QDate d) {
    // setText does not emit textEdited, so the edit is asked for here. It comes before the text is
    // set, or a reading it causes could put the old date back.
    if (DataSource() != nullptr) DataSource()->Editar();
    setText(d.toString("dd/MM/yyyy"));
    GravarNoCampo();
    cal->close();
  });
  cal->move(mapToGlobal(QPoint(0, height())));
  cal->show();
}

// Only printable keys are filtered, so Backspace and other control keys still reach the line edit.
void TDBDateEditC::keyPressEvent(QKeyEvent* e) {
  if (somenteNumeros_ && !e->text().isEmpty() && e->text().at(0).isPrint()) {
    for (QChar c : e->text())
      if (!(c.isDigit() || c == ',')) return;
  }
  QLineEdit::keyPressEvent(e);
}

void TDBDateEditC::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  ligacao_.Entrou();
}

// After a refused date the focus is asked back through a zero timer, once the current focus change
// has finished.
void TDBDateEditC::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A calendar popup takes the focus for a moment; that is not leaving.
  if (e->reason() != Qt::PopupFocusReason && !ligacao_.SaindoParaCancelar(*e) && !GravarNoCampo())
    QTimer::singleShot(0, this, [this] { setFocus(); });
  ligacao_.Saiu();
}

bool TDBDateEditC::GravarNoCampo() {
  // A blank date skips the validity check and is written as empty text.
  if (Vazio()) return GravacaoCampo::Texto(*this, QString());
  if (!TUteis::ValidaData(text().toStdString())) {
    if (Campo() == nullptr) return false;
    TShell::Alerta().Alerta("\"" + text().toStdString() + "\" não é uma data válida.", TTipoAlerta::TAPressioneESC);
    return false;
  }
  return GravacaoCampo::Texto(*this, text());
}

void TDBDateEditC::LerDoCampo() {
  if (ligacao_.digitando) return;
  ligacao_.lendo = true;
  auto* f = Campo();
  try {
    // The mask has room for the date alone: "25/12/2024 10:30:00" would be cut to "25/12/2024".
    setText(f == nullptr ? QString() : QString::fromStdString(f->AsString()).left(10));
  } catch (...) {
    setText({});
  }
  if (f != nullptr) setReadOnly(f->readOnly());
  ligacao_.lendo = false;
}

}  // namespace app::kit
