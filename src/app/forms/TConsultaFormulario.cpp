/*
 * Lets forms act on a DataSet pointer by finding out at run time whether a Query stands behind it.
 * The methods cast first and then do nothing, or give an empty answer, when the cast fails. A null
 * pointer also casts to null, so a form without a dataset may call them too.
 */
#include "app/forms/TConsultaFormulario.h"

#include "app/forms/TFiltroTipado.h"
#include "app/shell/TFuncoesFormulario.h"
#include "platform/dataset/Query.h"
#include "platform/db/NamedSql.h"

namespace app::forms {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {
ds::Query* Consulta(ds::DataSet* dados) { return dynamic_cast<ds::Query*>(dados); }
}  // namespace

bool TConsultaFormulario::EhConsulta(const ds::DataSet* dados) {
  return dynamic_cast<const ds::Query*>(dados) != nullptr;
}

void TConsultaFormulario::DefinirParametro(ds::DataSet* dados, const std::string& nome, const db::Value& valor) {
  if (auto* q = Consulta(dados)) q->Params().Set(nome, valor);
}

void TConsultaFormulario::DefinirParametroPorNome(ds::DataSet* dados, const std::string& nome,
                                                  const std::string& valor) {
  auto* q = Consulta(dados);
  if (q == nullptr) return;
  // Each match is set under the SQL's own spelling n rather than nome, and the loop goes on after
  // the first, so all parameters that SameName accepts get the text.
  for (const auto& n : q->ParamNames())
    if (db::NamedSql::SameName(n, nome)) q->Params().Set(n, db::Value(valor));
}

std::string TConsultaFormulario::Sql(const ds::DataSet* dados) {
  const auto* q = dynamic_cast<const ds::Query*>(dados);
  return q != nullptr ? q->SQL() : std::string();
}

void TConsultaFormulario::DefinirSql(ds::DataSet* dados, const std::string& sql) {
  if (auto* q = Consulta(dados)) q->SetSQL(sql);
}

std::unique_ptr<TFiltroTipado> TConsultaFormulario::NovoFiltro(ds::DataSet* dados, const std::string& sqlOriginal) {
  auto* q = Consulta(dados);
  return q != nullptr ? std::make_unique<TFiltroTipado>(*q, sqlOriginal) : nullptr;
}

void TConsultaFormulario::PreencheParametro(ds::DataSet* edicao, const ds::DataSet& lista) {
  // Only edicao may be null or no query; lista is a reference and must exist.
  if (auto* q = Consulta(edicao)) TFuncoesFormulario::PreencheParametro(*q, lista);
}

}  // namespace app::forms
