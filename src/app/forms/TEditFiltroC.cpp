/*
 * Limits what can be typed by the value type and turns the text into one condition. FormulaWhare
 * reads Tipo, Campo, Filtro and the text at the moment of the call, so the properties have to be
 * set before it.
 */
#include "app/forms/TEditFiltroC.h"

#include <QKeyEvent>
#include <stdexcept>

#include "app/forms/TFiltroTipado.h"

namespace app::forms {

namespace ds = platform::dataset;
namespace db = platform::db;
using Op = ds::BoundCondition::Op;

TEditFiltroC::TEditFiltroC(QWidget* parent) : QLineEdit(parent) {}

void TEditFiltroC::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  // Backspace, arrows and control characters have no printable text and go straight to QLineEdit,
  // so editing keeps working in numeric fields.
  if (!t.isEmpty() && t.at(0).isPrint() && Tipo != TTipoValor::TNenhum) {
    // For TFloat "1,5" can be typed but "1.5" cannot, and a minus sign is refused for both numeric
    // types.
    for (QChar c : t)
      if (!(c.isDigit() || (Tipo == TTipoValor::TFloat && c == ','))) return;  // swallowed
  }
  QLineEdit::keyPressEvent(e);
}

std::optional<ds::BoundCondition> TEditFiltroC::FormulaWhare() const {
  const std::string coluna = Campo.toStdString();
  const std::string filtro = Filtro.toStdString();
  const std::string valor = text().toStdString();
  switch (Tipo) {
    case TTipoValor::TInteiro:
      // An empty number means no condition, whereas empty text still makes one: "Igual" then
      // compares the column with "".
      if (valor.empty()) return std::nullopt;
      return TFiltroTipado::Condicao(coluna, "TIntegerField", filtro, valor);
    case TTipoValor::TFloat:
      if (valor.empty()) return std::nullopt;
      return TFiltroTipado::Condicao(coluna, "TFloatField", filtro, valor);
    case TTipoValor::TNenhum: break;
  }
  // Text: "Contém" anywhere (ignoring case), any other word compares the text as typed.
  if (Filtro == QString::fromUtf8("Contém")) return TFiltroTipado::Condicao(coluna, "TStringField", "Contém", valor);
  if (Filtro == "Igual") return ds::BoundCondition(coluna, Op::Equal, db::Value(valor));
  if (Filtro == "Diferente") return ds::BoundCondition(coluna, Op::NotEqual, db::Value(valor));
  if (Filtro == "Maior") return ds::BoundCondition(coluna, Op::Greater, db::Value(valor));
  if (Filtro == "Menor") return ds::BoundCondition(coluna, Op::Less, db::Value(valor));
  if (Filtro == "Maior ou Igual") return ds::BoundCondition(coluna, Op::GreaterOrEqual, db::Value(valor));
  if (Filtro == "Menor ou Igual") return ds::BoundCondition(coluna, Op::LessOrEqual, db::Value(valor));
  // The words must match exactly, case included; an empty Filtro on a text edit ends here too.
  throw std::invalid_argument("operador não reconhecido: " + filtro);
}

}  // namespace app::forms
