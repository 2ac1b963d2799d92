/*
 * Asks for one value in a modal dialog. The constructor shows the starting value in the form its
 * kind calls for, eventFilter drops typed characters that do not fit the kind or the maximum
 * length, and done holds the dialog open while the text is too short. ObterCampo ties these
 * together and hands back the trimmed text.
 */
#include "app/kit/TFObterCampo.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/shell/TShell.h"
#include "platform/types/NumeroTexto.h"
#include "ui_TFObterCampo.h"

namespace app::kit {

namespace {
// The length is passed on because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

// A maximo or minimo of 0 or less sets no limit.
TFObterCampo::TFObterCampo(std::string_view titulo, std::string_view rotulo, std::string_view valor, int maximo,
                           int minimo, TCOperacaoCampo tipo, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFObterCampo>()), operacao_(tipo), maximo_(maximo), minimo_(minimo) {
  ui_->setupUi(this);
  setWindowTitle(Q(titulo));
  ui_->lbTitulo->setText(Q(rotulo));
  connect(ui_->btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  ui_->Edit1->installEventFilter(this);
  const QString v = Q(valor);
  switch (tipo) {
    case TCOperacaoCampo::tcDouble: {
      bool ok = false;
      // "12,5" is parsed as 12.5. Text that is no number, such as "abc", and values of zero or
      // below are shown as "0,00".
      const double n = QString(v).replace(',', '.').toDouble(&ok);
      // Shown as it can be typed back: digits and a decimal comma, no grouping.
      ui_->Edit1->setText(ok && n > 0 ? Q(vx::NumeroTexto::Curto(n)).replace('.', ',') : "0,00");
      break;
    }
    case TCOperacaoCampo::tcInteger: ui_->Edit1->setText(v.isEmpty() ? "0" : v); break;
    case TCOperacaoCampo::tcSenha:
      ui_->Edit1->clear();  // a given value is never shown
      ui_->Edit1->setEchoMode(QLineEdit::Password);
      break;
    case TCOperacaoCampo::tcString: ui_->Edit1->setText(v); break;
  }
  ui_->Edit1->setFocus();
}

TFObterCampo::~TFObterCampo() = default;

bool TFObterCampo::eventFilter(QObject* alvo, QEvent* e) {
  if (alvo == ui_->Edit1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return false;  // Backspace, Enter, moves
    // One key event can carry several characters; a single wrong one drops the whole event.
    for (QChar c : t) {
      if (operacao_ == TCOperacaoCampo::tcDouble && !(c.isDigit() || c == ',')) return true;
      if (operacao_ == TCOperacaoCampo::tcInteger && !c.isDigit()) return true;
    }
    // With maximo 3 and "123" in the field a fourth character is dropped, unless text is selected,
    // which the typed character would replace.
    if (maximo_ > 0 && ui_->Edit1->text().trimmed().size() >= maximo_ && !ui_->Edit1->hasSelectedText()) return true;
  }
  return QDialog::eventFilter(alvo, e);
}

// Both accept and reject end here, so the minimum is tested however the dialog is confirmed, and
// cancelling is never held back. Returning without the base call keeps it open: with minimo 4, "12
// " counts as 2 and is refused.
void TFObterCampo::done(int r) {
  if (r == QDialog::Accepted && minimo_ > 0 && ui_->Edit1->text().trimmed().size() < minimo_) {
    TShell::Alerta().Alerta("O Tamanho Mínimo para este campo e: " + std::to_string(minimo_), TTipoAlerta::TAPressioneESC);
    ui_->Edit1->setFocus();
    return;
  }
  QDialog::done(r);
}

bool TFObterCampo::ObterCampo(std::string_view titulo, std::string_view rotulo, std::string& valor, int maximo,
                              int minimo, TCOperacaoCampo tipo) {
  TFObterCampo d(titulo, rotulo, valor, maximo, minimo, tipo, QApplication::activeWindow());
  const bool ok = d.exec() == QDialog::Accepted;
  // Cancelling empties the caller's string, so the starting value is lost; only the returned bool
  // tells a cancel from an empty text that was confirmed.
  valor = ok ? d.ui_->Edit1->text().trimmed().toStdString() : std::string();
  return ok;
}

}  // namespace app::kit
