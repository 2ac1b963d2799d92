/*
 * Turns a column, an operator word and a typed value into a bound condition, and keeps a query
 * filtered by the conditions collected so far. Condicao only translates and checks; Adicionar and
 * Limpar change the query. Every change starts again from sqlOriginal_, so conditions are
 * reapplied as a whole instead of being stacked on filtered SQL. condicoes_ and legendas_ change
 * only after the query has reopened.
 */
#include "app/forms/TFiltroTipado.h"

#include <QDate>
#include <QString>
#include <stdexcept>

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "platform/types/TDateTime.h"

namespace app::forms {

namespace ds = platform::dataset;
namespace db = platform::db;
using Op = ds::BoundCondition::Op;

namespace {

// Goes through QString so that accented letters are lowered too: "NÃO CONTÉM" becomes "não
// contém", which a byte-wise conversion would miss.
std::string Minusculas(std::string_view s) { return QString::fromUtf8(s.data(), s.size()).toLower().toStdString(); }

// ILIKE reads "%", "_" and "\" as pattern characters; typed text matches literally.
std::string EscapaPadrao(std::string_view s) {
  // For example, 50%_a becomes 50\%\_a. Going byte by byte is sound in UTF-8, where these three
  // characters never occur inside a longer sequence.
  std::string r;
  for (char c : s) {
    if (c == '%' || c == '_' || c == '\\') r += '\\';
    r += c;
  }
  return r;
}

// Expects the operator already in lower case. Dates pass permiteDiferente as false, so "diferente"
// throws for them.
Op Comparacao(const std::string& op, bool permiteDiferente) {
  if (op == "maior ou igual") return Op::GreaterOrEqual;
  if (op == "menor ou igual") return Op::LessOrEqual;
  if (op == "maior") return Op::Greater;
  if (op == "menor") return Op::Less;
  if (op == "igual") return Op::Equal;
  if (op == "diferente" && permiteDiferente) return Op::NotEqual;
  throw std::invalid_argument("operador não reconhecido: " + op);
}

}  // namespace

TFiltroTipado::TFiltroTipado(ds::Query& consulta, std::string sqlOriginal)
    : consulta_(consulta), sqlOriginal_(std::move(sqlOriginal)) {}

ds::BoundCondition TFiltroTipado::Condicao(std::string_view coluna, std::string_view tipo, std::string_view operador,
                                           std::string_view valor) {
  const std::string op = Minusculas(operador);
  const std::string col(coluna);
  const std::string texto(valor);
  if (tipo == "TStringField" || tipo == "TMemoField" || tipo == "TWideStringField") {
    // ILIKE without wildcards is an equality that ignores case; "contém" adds a "%" on each side
    // after the escaping, so only those two act as wildcards.
    if (op == "igual") return {col, Op::ILike, db::Value(EscapaPadrao(texto))};
    if (op == "diferente") return {col, Op::NotILike, db::Value(EscapaPadrao(texto))};
    if (op == "contém") return {col, Op::ILike, db::Value("%" + EscapaPadrao(texto) + "%")};
    if (op == "não contém") return {col, Op::NotILike, db::Value("%" + EscapaPadrao(texto) + "%")};
    throw std::invalid_argument("operador não reconhecido: " + std::string(operador));
  }
  if (tipo == "TIntegerField" || tipo == "TSmallintField" || tipo == "TLargeintField") {
    bool ok = false;
    const qlonglong n = QString::fromStdString(texto).trimmed().toLongLong(&ok);
    if (!ok) throw std::invalid_argument("\"" + texto + "\" não é um número inteiro");
    return {col, Comparacao(op, true), db::Value(static_cast<std::int64_t>(n))};
  }
  if (tipo == "TFloatField" || tipo == "TCurrencyField" || tipo == "TBCDField" || tipo == "TFMTBCDField") {
    bool ok = false;
    // Reads Brazilian notation: "1.234,56" becomes "1234.56". A dot is always dropped as a
    // thousands mark, so "1.5" reads as 15.
    const double n = QString::fromStdString(texto).trimmed().replace('.', "").replace(',', '.').toDouble(&ok);
    if (!ok) throw std::invalid_argument("\"" + texto + "\" não é um número");
    return {col, Comparacao(op, true), db::Value(n)};
  }
  if (tipo == "TDateField" || tipo == "TDateTimeField" || tipo == "TSQLTimeStampField") {
    // Needs the full form with a four-digit year; 31/02/2024 is rejected as no real date.
    const QDate d = QDate::fromString(QString::fromStdString(texto).trimmed(), "dd/MM/yyyy");
    if (!d.isValid()) throw std::invalid_argument("\"" + texto + "\" não é uma data válida");
    // Bound as a date: the server never reads a display text in its own date style.
    return {col, Comparacao(op, false), db::Value(vx::TDate::Encode(d.year(), d.month(), d.day()))};
  }
  // The operator is not looked at here, and any value other than "sim" in whatever case counts as
  // false.
  if (tipo == "TBooleanField") return {col, Op::Equal, db::Value(Minusculas(valor) == "sim")};
  throw std::invalid_argument("tipo de campo sem filtro: " + std::string(tipo));
}

// The new text and parameters are worked out on copies before Close, so a failure up to there
// leaves the query open and unchanged.
void TFiltroTipado::Reabrir(const std::vector<ds::BoundCondition>& condicoes) {
  db::Params params = consulta_.Params();
  const auto colunas = ds::BoundConditions::ResultColumns(consulta_.connection(), sqlOriginal_, params);
  const std::string texto = ds::BoundConditions::Apply(sqlOriginal_, condicoes, colunas, params);
  consulta_.Close();
  consulta_.SetSQL(texto);
  consulta_.Params() = params;
  consulta_.Open();
}

void TFiltroTipado::Adicionar(const ds::BoundCondition& condicao, const std::string& legenda) {
  if (consulta_.FindField(condicao.column) < 0)
    throw ds::DataSetError("\"" + condicao.column + "\" não é uma coluna da lista", consulta_.SQL());
  // Works on a copy of the conditions. If the query does not reopen, the former SQL and parameters
  // are put back, the rows are opened again and the error goes on to the caller.
  auto novas = condicoes_;
  novas.push_back(condicao);
  const std::string textoAntes = consulta_.SQL();
  const db::Params paramsAntes = consulta_.Params();
  try {
    Reabrir(novas);
  } catch (...) {
    consulta_.Close();
    consulta_.SetSQL(textoAntes);
    consulta_.Params() = paramsAntes;
    consulta_.Open();
    throw;
  }
  condicoes_ = std::move(novas);
  // Captions "A" and "B" give "A", then on the next line " | B".
  legendas_ = legendas_.empty() ? legenda : legendas_ + "\n | " + legenda;
}

void TFiltroTipado::Limpar() {
  consulta_.Close();
  consulta_.SetSQL(sqlOriginal_);
  consulta_.Open();
  condicoes_.clear();
  legendas_.clear();
}

}  // namespace app::forms
