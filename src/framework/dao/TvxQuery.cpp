/*
 * Forwards statements, edits and clause changes to one dataset query with cached updates on the
 * caller's connection. Rows edited after Open or InsertOrEdit are sent by ApplyUpdates. The field
 * views handed out are owned here until the next Open or ExecSQL clears them.
 */
#include "framework/dao/TvxQuery.h"

#include "framework/TextoHelper.h"
#include "framework/dao/EvxDAO.h"

namespace vx {

TvxQuery::TvxQuery(platform::db::Connection& aConnection, bool, std::string_view aProvedor)
    : FConnection(&aConnection) {
  // The comparison ignores case, and other provider names go on to the PostgreSQL query.
  if (LowerCase(aProvedor) == "mysql")
    throw EvxDAO("conexão MySQL não suportada: este programa só conecta ao PostgreSQL "
                 "(o dialeto MySQL existe apenas como texto SQL)");
  FQuery = std::make_unique<platform::dataset::Query>(aConnection);
  FQuery->SetCachedUpdates(true);
}

TvxQuery& TvxQuery::Open(const std::string& aSQL) {
  FCampos.clear();
  FQuery->Close();
  if (!Trim(aSQL).empty()) FQuery->SetSQL(aSQL);
  FQuery->Open();
  return *this;
}

TvxQuery& TvxQuery::ExecSQL(const std::string& aSQL) {
  FCampos.clear();
  if (!Trim(aSQL).empty()) FQuery->SetSQL(aSQL);
  FQuery->ExecSQL();
  return *this;
}

IvxCampo* TvxQuery::FieldByName(const std::string& aName) {
  const int col = FQuery->FindField(aName);
  if (col < 0) return nullptr;
  // Each call adds a view of its own, even for a repeated name, so earlier pointers stay valid.
  FCampos.push_back(std::make_unique<TCampoQuery>(*FQuery, col));
  return FCampos.back().get();
}

TvxQuery& TvxQuery::InsertOrEdit() {
  if (FQuery->RecordCount() > 0) FQuery->Edit();
  else FQuery->Append();
  return *this;
}

TvxQuery& TvxQuery::ApplyUpdates() {
  FQuery->ApplyUpdates();
  return *this;
}

TvxQuery& TvxQuery::AddWhere(const std::string& aValue) {
  FQuery->AddWhere(aValue);
  return *this;
}

TvxQuery& TvxQuery::DeleteWhere() {
  FQuery->DeleteWhere();
  return *this;
}

TvxQuery& TvxQuery::OrderBy(const std::string& aOrder) {
  FQuery->SetOrderBy(" " + aOrder);
  return *this;
}

}  // namespace vx
