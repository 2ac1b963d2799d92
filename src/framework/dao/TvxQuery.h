#pragma once
// The one query a data-access object owns, on the caller's connection. Only
// PostgreSQL connections exist in this program: asking for the MySQL provider
// raises EvxDAO (the MySQL dialect is text only).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dao/TCampoQuery.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"

namespace vx {

class TvxQuery {
 public:
  TvxQuery(platform::db::Connection& aConnection, bool CriaConMy, std::string_view aProvedor = "PostgreSQL");
  static std::unique_ptr<TvxQuery> New(platform::db::Connection& aConnection, bool CriaConMy,
                                       std::string_view aProvedor = "PostgreSQL") {
    return std::make_unique<TvxQuery>(aConnection, CriaConMy, aProvedor);
  }

  [[nodiscard]] bool IsMySQL() const { return false; }
  [[nodiscard]] bool ConexaoEfemera() const { return false; }
  [[nodiscard]] platform::db::Connection& Conn() const { return *FConnection; }
  [[nodiscard]] platform::dataset::Query& DataSet() { return *FQuery; }
  // The statement text ("SQL lines").
  [[nodiscard]] const std::string& SQL() const { return FQuery->SQL(); }
  void SetSQL(std::string aSQL) { FQuery->SetSQL(std::move(aSQL)); }

  // Closes, takes aSQL as the text unless it is blank, opens.
  TvxQuery& Open(const std::string& aSQL = {});
  TvxQuery& ExecSQL(const std::string& aSQL = {});
  void Close() { FQuery->Close(); }
  // The current row's column of that name; nullptr when there is none. Valid
  // until the query is closed or reopened.
  IvxCampo* FieldByName(const std::string& aName);
  TvxQuery& InsertOrEdit();
  TvxQuery& ApplyUpdates();
  TvxQuery& AddWhere(const std::string& aValue);
  TvxQuery& DeleteWhere();
  TvxQuery& OrderBy(const std::string& aOrder);
  [[nodiscard]] int64_t UltimoId() const { return FQuery->LastInsertId(); }

 private:
  platform::db::Connection* FConnection;
  std::unique_ptr<platform::dataset::Query> FQuery;
  std::vector<std::unique_ptr<TCampoQuery>> FCampos;
};

}  // namespace vx
