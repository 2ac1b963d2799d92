/*
 * Builds SQL text by asking the mapper FRtti for fragments (columns, joins, key conditions,
 * values) and joining them around the table name from Tabela. The builders return the object
 * itself so that calls chain, and the result leaves through the string argument. The Select forms,
 * MontaTable, Delete and Count overwrite aSQL, while the inserts, the updates, UltimoUpdate and
 * SelectPaginado append to it, so their caller must pass an empty string or want what it already
 * holds. Bound values go to the end of AParams, which must stay in step with the placeholders in
 * the text.
 */
#include "framework/dao/TvxSQL.h"

#include "framework/TextoHelper.h"

namespace vx {

std::string TvxSQL::Tabela(bool alias) {
  std::string t;
  FRtti.TableName(t, alias);
  return t;
}

std::string TvxSQL::Joins() {
  std::string j;
  FRtti.JoinTables(j);
  // The text carries its own spaces so that callers can concatenate it directly after the table
  // name; a blank join list gives an empty string.
  return Trim(j).empty() ? std::string() : " " + j + " ";
}

TvxSQL& TvxSQL::Select(std::string& aSQL) {
  std::string campos;
  FRtti.FieldsSelect(campos);
  aSQL = "SELECT " + campos + " FROM " + Tabela(true) + Joins();
  return *this;
}

TvxSQL& TvxSQL::Select(const std::vector<std::string>& aCampos, std::string& aSQL) {
  std::string campos;
  FRtti.FieldsSelect(aCampos, campos);
  aSQL = "SELECT " + campos + " FROM " + Tabela(true) + Joins();
  return *this;
}

TvxSQL& TvxSQL::SelectAgrupado(const std::vector<TCampoAgrupado>& aCampos, std::string& aSQL) {
  std::string campos, grupo;
  FRtti.FieldsSelect(aCampos, campos);
  FRtti.GroupFields(aCampos, grupo);
  aSQL = "SELECT " + campos + " FROM " + Tabela(true) + Joins();
  // A blank group list leaves the clause out, because GROUP BY with nothing after it is a syntax
  // error.
  if (!Trim(grupo).empty()) aSQL += " GROUP BY " + grupo;
  return *this;
}

TvxSQL& TvxSQL::Order(const std::vector<TCampoOrder>& aCampos, std::string& aOrder) {
  aOrder.clear();
  FRtti.FieldsOrder(aCampos, aOrder);
  return *this;
}

TvxSQL& TvxSQL::SelectItem(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams) {
  // Select overwrites aSQL, so it has to run before the WHERE is appended. It names the table with
  // its alias, so the key condition is asked for with true as well.
  Select(aSQL);
  std::string chave;
  FRtti.WhereChave(aValue, true, chave, &AParams);
  if (!Trim(chave).empty()) aSQL += " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::MontaTable(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams) {
  std::string campos, chave;
  // The insert column list serves as the select list here, with the flag that InsertItem calls
  // IgnoreAutoInc set to false. Table and key condition both take false for the alias, and the two
  // must agree.
  FRtti.FieldsInsert(false, campos);
  FRtti.WhereChave(aValue, false, chave, &AParams);
  aSQL = "SELECT " + campos;
  aSQL += " from " + Tabela(false) + " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::MontaTable(const TvxEntidade& aValue, std::string& aSQL) {
  std::string campos, chave;
  FRtti.FieldsInsert(false, campos);
  FRtti.WhereChave(aValue, false, chave, nullptr);
  aSQL = "SELECT " + campos;
  aSQL += " from " + Tabela(false) + " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::MontaVerificaExiste(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams) {
  std::string campos, chave;
  FRtti.FieldsChave(campos);
  FRtti.WhereChave(aValue, true, chave, &AParams);
  aSQL = "SELECT " + campos;
  aSQL += " from " + Tabela(true) + " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::InsertItem(bool IgnoreAutoInc, const TvxEntidade& Item, std::string& aSQL, TvxParams& AParams) {
  std::string campos, valores, upsert;
  FRtti.FieldsInsert(IgnoreAutoInc, campos);
  // Columns and values are matched by position, so FieldsInsert and ValuesInsert must get the same
  // IgnoreAutoInc.
  FRtti.ValuesInsert(IgnoreAutoInc, Item, valores, &AParams);
  FRtti.FieldsUpsert(IgnoreAutoInc, upsert);
  aSQL += "INSERT INTO " + Tabela(false) + " (" + campos + ") " + " VALUES " + valores;
  // This clause is MySQL syntax and is written only when the mapper returns assignments for it.
  if (!upsert.empty()) aSQL += "  ON DUPLICATE KEY UPDATE  " + upsert;
  return *this;
}

TvxSQL& TvxSQL::InsertList(bool IgnoreAutoInc, const IvxListaEntidades& Lista, std::string& aSQL,
                           TvxParams& AParams, size_t inicio, size_t fim) {
  std::string campos, valores, upsert;
  FRtti.FieldsInsert(IgnoreAutoInc, campos);
  // The range lets a caller split a long list over several statements: 0 to 200, then 200 to 400,
  // share no row because fim is excluded.
  FRtti.ValuesInsert(IgnoreAutoInc, Lista, valores, &AParams, inicio, fim);
  FRtti.FieldsUpsert(IgnoreAutoInc, upsert);
  aSQL += "INSERT INTO " + Tabela(false) + " (" + campos + ") " + " VALUES " + valores;
  if (!upsert.empty()) aSQL += "  ON DUPLICATE KEY UPDATE  " + upsert;
  return *this;
}

TvxSQL& TvxSQL::InsertList(bool IgnoreAutoInc, const IvxListaEntidades& Lista, std::string& aSQL) {
  std::string campos, valores, upsert;
  FRtti.FieldsInsert(IgnoreAutoInc, campos);
  FRtti.ValuesInsert(IgnoreAutoInc, Lista, valores, nullptr);
  FRtti.FieldsUpsert(IgnoreAutoInc, upsert);
  aSQL += "INSERT INTO " + Tabela(false) + " (" + campos + ") " + " VALUES " + valores;
  if (!upsert.empty()) aSQL += "  ON DUPLICATE KEY UPDATE  " + upsert;
  return *this;
}

TvxSQL& TvxSQL::Update(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams) {
  std::string sets, chave;
  // The SET values are collected before the key values, the same order in which their placeholders
  // appear in the statement.
  FRtti.FieldsUpdate(aValue, sets, AParams);
  FRtti.WhereChave(aValue, false, chave, &AParams);
  aSQL += "UPDATE " + Tabela(false) + " SET " + sets + " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::Update(const TvxEntidade& aValue, const std::vector<std::string>& aCampos, std::string& aSQL,
                       TvxParams& AParams) {
  std::string sets, chave;
  FRtti.FieldsUpdate(aValue, aCampos, sets, AParams);
  FRtti.WhereChave(aValue, false, chave, &AParams);
  aSQL += "UPDATE " + Tabela(false) + " SET " + sets + " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::Update(const std::vector<TCampoValor>& aCampos, const std::vector<TCampoValor>& aChaves,
                       std::string& aSQL, TvxParams& AParams) {
  std::string sets, chave;
  FRtti.FieldsUpdate(aCampos, sets, AParams);
  // The condition comes from the caller's column and value pairs instead of an entity's key, so
  // the statement can touch several rows.
  FRtti.WhereUpdate(aChaves, chave, AParams);
  aSQL += "UPDATE " + Tabela(false) + " SET " + sets + " WHERE " + chave;
  return *this;
}

TvxSQL& TvxSQL::Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id, std::string& aSQL) {
  aSQL = "DELETE FROM " + Tabela(false) + " WHERE " + FRtti.GetNomeCampoExistente(aField) + " = " +
         std::to_string(aValue);
  // The company condition is added only outside PostgreSQL and for a positive id; otherwise
  // Empresa_Id has no effect.
  if (!FPg && Empresa_Id > 0) aSQL += " and empresa_id = " + std::to_string(Empresa_Id);
  return *this;
}

TvxSQL& TvxSQL::Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id, std::string& aSQL,
                       TvxParams& AParams) {
  // The column is resolved before anything is pushed, so an unknown name raises with AParams
  // unchanged.
  const std::string coluna = FRtti.GetNomeCampoExistente(aField);
  // The name comes from the list's size before the push, which keeps it unique. Starting from an
  // empty AParams, the value becomes :p_0 and the company, when it applies, :p_1.
  TvxParam p{"p_" + std::to_string(AParams.size()), TFieldType::ftInteger, TVariant(aValue)};
  AParams.push_back(p);
  aSQL = "DELETE FROM " + Tabela(false) + " WHERE " + coluna + " = :" + p.Nome;
  if (!FPg && Empresa_Id > 0) {
    TvxParam e{"p_" + std::to_string(AParams.size()), TFieldType::ftInteger, TVariant(Empresa_Id)};
    AParams.push_back(e);
    aSQL += " and empresa_id = :" + e.Nome;
  }
  return *this;
}

TvxSQL& TvxSQL::Delete(const std::vector<TCampoValor>& aCampos, int32_t Empresa_Id, std::string& aSQL,
                       TvxParams& AParams) {
  std::string cond;
  FRtti.WhereUpdate(aCampos, cond, AParams);
  aSQL = "DELETE FROM " + Tabela(false) + " WHERE " + cond;
  if (!FPg && Empresa_Id > 0) aSQL += " and empresa_id = " + std::to_string(Empresa_Id);
  return *this;
}

TvxSQL& TvxSQL::Count(std::string& aSQL) {
  // The table is counted without Joins; the reader finds the result under the column name qtd.
  aSQL = " SELECT count(*) as qtd from " + Tabela(true);
  return *this;
}

TvxSQL& TvxSQL::MaxUpdate(std::string& aSQL) {
  aSQL = " SELECT max(updated_at) as max from " + Tabela(true);
  return *this;
}

TvxSQL& TvxSQL::UltimoUpdate(std::string& aSQL) {
  aSQL += " SELECT max(updated_at) as updated_at FROM " + Tabela(true);
  return *this;
}

TvxSQL& TvxSQL::SelectPaginado(int32_t Pagina, std::string& aSQL) {
  std::string campos, ordem;
  FRtti.FieldsSelect(campos);
  FRtti.OrderByPKs(ordem);
  // Pages are separate statements, so without a fixed order by primary key a row could show up on
  // two pages or on none.
  aSQL += " SELECT " + campos + " FROM " + Tabela(true) + Joins() + " ORDER BY " + ordem;
  // Pages hold 300 rows and count from 1: page 1 starts at offset 0 and page 3 at 600. PostgreSQL
  // evaluates the expression itself, while the other branch writes the computed number because
  // MySQL takes only a literal there.
  if (FPg) aSQL += "   LIMIT 300 OFFSET( " + std::to_string(Pagina) + " - 1) * 300   ";
  else aSQL += "   LIMIT 300 OFFSET " + std::to_string(Pagina * 300 - 300) + "   ";
  return *this;
}

}  // namespace vx
