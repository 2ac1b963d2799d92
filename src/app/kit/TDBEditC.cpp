#include "app/kit/TDBEditC.h"

#include <QKeyEvent>

#include "app/kit/GravacaoCampo.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TLimiteTexto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/ValueText.h"

namespace app::kit {

TDBEditC::TDBEditC(QWidget* parent) : QLineEdit(parent) {
  TLimiteTexto::Instalar(*this, *this);
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (ligacao_.lendo || DataSource() == nullptr) return;
    ligacao_.digitando = true;
    DataSource()->Editar();
    ligacao_.digitando = false;
  });
}

void TDBEditC::keyPressEvent(QKeyEvent* e) {
  if (somenteNumeros_ && !e->text().isEmpty() && e->text().at(0).isPrint()) {
    for (QChar c : e->text())
      if (!(c.isDigit() || c == ',' || c == '.')) return;  // swallowed
  }
  QLineEdit::keyPressEvent(e);
}

void TDBEditC::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  ligacao_.Entrou();
}

void TDBEditC::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (!ligacao_.SaindoParaCancelar(*e)) GravarNoCampo();
  ligacao_.Saiu();
}

QString TDBEditC::TextoDoCampo() const {
  const QString t = text();
  if (inputMask().isEmpty()) return t;
  for (QChar c : t)
    if (c.isLetterOrNumber()) return t;
  return {};
}

QString TDBEditC::TextoMoeda(const platform::dataset::DataField& campo) {
  // The grid's "R$ 1.234,50" without the symbol: the label says what it is.
  QString t = QString::fromStdString(platform::dataset::ValueText::CurrencyText(campo.Value()));
  return t.remove(QStringLiteral("R$ "));
}

bool TDBEditC::GravarNoCampo() {
  const QString t = TextoDoCampo();
  // A money field shows its value formatted: left as shown, it is no change.
  if (!TemLinha()) return true;
  if (auto* f = Campo(); f != nullptr && f->currency() && t == TextoMoeda(*f)) return true;
  // A masked value typed in part (a CEP without its last digits) is not stored as if whole.
  if (!inputMask().isEmpty() && !t.isEmpty() && !hasAcceptableInput()) {
    (void)TShell::Alerta().Alerta((Rotulo() + ": \"" + t + "\" incompleto").toStdString(), TTipoAlerta::TAPressioneESC);
    return false;
  }
  if (!GravacaoCampo::Texto(*this, t)) return false;
  // A value typed again as it already stood ("1500" over 1.500,00) changes
  // nothing, so no change of the row shows it formatted again: do it here.
  if (auto* f = Campo(); f != nullptr && f->currency()) LerDoCampo();
  return true;
}

void TDBEditC::LerDoCampo() {
  if (ligacao_.digitando) return;
  ligacao_.lendo = true;
  auto* f = Campo();
  try {
    setText(f == nullptr ? QString() : f->currency() ? TextoMoeda(*f) : QString::fromStdString(f->AsString()));
  } catch (...) {
    setText({});  // no current row
  }
  if (f != nullptr) setReadOnly(f->readOnly());
  ligacao_.lendo = false;
}

}  // namespace app::kit
