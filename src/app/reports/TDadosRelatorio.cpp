/*
 * Turns a module list's SELECT and a report definition into an open, filtered and sorted query.
 * Preparar drives the other methods: it strips the WHERE clause, keeps the parameters still named,
 * asks for the result columns, checks the definition against them and makes conditions from the
 * typed values. No state is kept between calls, and the target query is changed last, so an error
 * in the earlier steps leaves it as it was.
 */
#include "app/reports/TDadosRelatorio.h"

#include <QString>
#include <algorithm>

#include "app/forms/TFiltroTipado.h"
#include "app/reports/ERelatorioUsuario.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/WhereEditor.h"
#include "platform/db/Connection.h"

namespace app::reports {

namespace ds = platform::dataset;
namespace db = platform::db;
using Op = ds::BoundCondition::Op;

namespace {

// Puts a backslash before the LIKE wildcards and before the backslash itself, so typed text
// matches literally: 50%_a becomes 50\%\_a.
std::string Escapar(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c == '%' || c == '_' || c == '\\') r += '\\';
    r += c;
  }
  return r;
}

// Goes through Qt's Unicode conversion because the operator words have accents: "NÃO CONTÉM" must
// fold to "não contém", which a byte by byte conversion would not do in UTF-8.
std::string Minusculas(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toLower().toStdString();
}

// The comparison is exact, letter case included.
bool Contem(const std::vector<std::string>& colunas, const std::string& campo) {
  return std::find(colunas.begin(), colunas.end(), campo) != colunas.end();
}

}  // namespace

std::optional<ds::BoundCondition> TDadosRelatorio::Condicao(const TFiltroRelatorio& f, std::string_view valor) {
  const std::string texto = QString::fromUtf8(valor.data(), static_cast<qsizetype>(valor.size())).trimmed().toStdString();
  const auto rotulo = "Filtro \"" + f.caption + " (" + f.filtro + ")\": ";
  // Both the typed reader and the unknown operator below report through std::invalid_argument; the
  // handler puts the filter's caption and operator in front, so the user can tell which filter to
  // correct.
  try {
    if (f.tipocampo == "TIntegerField" || f.tipocampo == "TFloatField" || f.tipocampo == "TDateField") {
      if (texto.empty()) return std::nullopt;
      return forms::TFiltroTipado::Condicao(f.campo, f.tipocampo, f.filtro, texto);
    }
    // Every other field compares as text, the value as typed (not trimmed).
    const std::string op = Minusculas(f.filtro);
    const std::string bruto(valor);
    if (op == "igual") return ds::BoundCondition(f.campo, Op::Equal, db::Value(bruto));
    if (op == "diferente") return ds::BoundCondition(f.campo, Op::NotEqual, db::Value(bruto));
    // Typing 10% gives the pattern %10\%%. An empty text gives %%, which matches any value that is
    // not null.
    if (op == "contém") return ds::BoundCondition(f.campo, Op::ILike, db::Value("%" + Escapar(bruto) + "%"));
    if (op == "não contém") return ds::BoundCondition(f.campo, Op::NotILike, db::Value("%" + Escapar(bruto) + "%"));
    throw std::invalid_argument("operador não reconhecido: " + f.filtro);
  } catch (const std::invalid_argument& e) {
    throw ERelatorioUsuario(rotulo + e.what());
  }
}

std::string TDadosRelatorio::TextoBase(std::string_view sqlModulo) { return ds::WhereEditor::DeleteWhere(sqlModulo); }

void TDadosRelatorio::VerificarCampos(const TDefinicaoRelatorio& d, const std::vector<std::string>& colunas) {
  const auto falta = [](const std::string& o, const std::string& nome, const std::string& campo) {
    return ERelatorioUsuario("O campo \"" + campo + "\" " + o + " \"" + nome +
                             "\" não existe mais na lista do módulo. Altere o relatório antes de imprimi-lo.");
  };
  for (const auto& f : d.filtros)
    if (!Contem(colunas, f.campo)) throw falta("do filtro", f.caption, f.campo);
  for (const auto& o : d.ordenacoes)
    if (!Contem(colunas, o.campo)) throw falta("da ordenação", o.caption, o.campo);
  // A calculated column is skipped because it has no field in the SELECT; its value comes from a
  // formula.
  for (const auto& c : d.campos)
    if (!c.Calculado() && !Contem(colunas, c.campo)) throw falta("da coluna", c.caption, c.campo);
}

db::Params TDadosRelatorio::ParametrosDoTexto(db::Connection& conexao, std::string_view base,
                                              const db::Params& paramsModulo) {
  // This query is not opened; it serves to parse the parameter names out of the text. A name
  // absent from paramsModulo is left unset.
  ds::Query nomes(conexao);
  nomes.SetSQL(std::string(base));
  db::Params params;
  for (const auto& n : nomes.ParamNames())
    if (const db::Value* v = paramsModulo.Find(n)) params.Set(n, *v);
  return params;
}

std::vector<std::string> TDadosRelatorio::Colunas(db::Connection& conexao, std::string_view textoBase,
                                                  const db::Params& params) {
  return ds::BoundConditions::ResultColumns(conexao, textoBase, params);
}

void TDadosRelatorio::Preparar(ds::Query& destino, std::string_view sqlModulo, const db::Params& paramsModulo,
                               const TDefinicaoRelatorio& d, const std::vector<std::string>& valores) {
  const std::string base = TextoBase(sqlModulo);
  db::Params params = ParametrosDoTexto(destino.connection(), base, paramsModulo);
  const auto colunas = Colunas(destino.connection(), base, params);
  VerificarCampos(d, colunas);
  std::vector<ds::BoundCondition> condicoes;
  // A missing value counts as empty: a number or date filter then adds no condition, while a text
  // filter compares with the empty string.
  for (std::size_t i = 0; i < d.filtros.size(); ++i)
    if (auto c = Condicao(d.filtros[i], i < valores.size() ? valores[i] : std::string())) condicoes.push_back(std::move(*c));
  const std::string texto = condicoes.empty() ? base : ds::BoundConditions::Apply(base, condicoes, colunas, params);
  destino.Close();
  destino.SetSQL(texto);
  // The parameters are assigned after the text they belong to and before Open, which needs both.
  destino.Params() = params;
  destino.SetSort(d.TextoOrdenacao());
  destino.Open();
}

}  // namespace app::reports
