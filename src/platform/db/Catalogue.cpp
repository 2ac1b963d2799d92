/*
 * Lists, looks up, creates and drops databases through statements run on the caller's connection.
 * It holds no state, so every answer is read from the server at the time of the call. Lookups bind
 * their values as parameters, while the two DDL statements are put together as text and sent raw.
 */
#include "platform/db/Catalogue.h"

#include "platform/db/NamedSql.h"

namespace platform::db {

// The list is unfiltered, so template databases are in it too.
std::vector<std::string> Catalogue::Databases(Connection& connection) {
  const Result r = connection.Execute("select datname from pg_catalog.pg_database order by datname");
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(r.rowCount()));
  for (int row = 0; row < r.rowCount(); ++row) names.push_back(r.field(row, 0).AsText());
  return names;
}

std::vector<std::string> Catalogue::CompanyDatabases(Connection& connection) {
  // Whoever may create databases on the server could make one that looks like
  // a company and holds code of its own: only the connected role's are ours.
  const Result r = connection.Execute(
      "select d.datname from pg_catalog.pg_database d "
      "where d.datdba = (select r.oid from pg_catalog.pg_roles r where r.rolname = current_user) "
      "order by d.datname");
  std::vector<std::string> names;
  for (int row = 0; row < r.rowCount(); ++row) {
    std::string name = r.field(row, 0).AsText();
    // These names are dropped here even when the connected role owns them; the server's order is
    // kept for the rest.
    if (name.empty() || NamedSql::SameName(name, "postgres") || NamedSql::SameName(name, "template0") ||
        NamedSql::SameName(name, "template1"))
      continue;
    names.push_back(std::move(name));
  }
  return names;
}

bool Catalogue::DatabaseExists(Connection& connection, std::string_view name) {
  // The comparison is exact, so "Abc" doesn't find "abc".
  const Result r = connection.Execute("select 1 from pg_catalog.pg_database where datname = :name",
                                      {{"name", std::string(name)}});
  return r.rowCount() > 0;
}

std::string Catalogue::CurrentDatabase(Connection& connection) {
  // This SELECT gives exactly one row, so the first field is read without a row count check.
  return connection.Execute("select current_database()").field(0, 0).AsText();
}

// PostgreSQL refuses CREATE DATABASE inside a transaction block, so the connection must have none
// open.
void Catalogue::CreateDatabase(Connection& connection, std::string_view name, std::string_view templateName) {
  // DDL takes no parameters: the names go in as quoted identifiers.
  (void)connection.ExecuteRaw("CREATE DATABASE " + connection.QuoteIdentifier(name) + " TEMPLATE " +
                              connection.QuoteIdentifier(templateName) + " ENCODING 'UTF8'");
}

// Like the creation, this can't run inside a transaction block, nor on a connection to the very
// database being dropped.
void Catalogue::DropDatabase(Connection& connection, std::string_view name) {
  (void)connection.ExecuteRaw("DROP DATABASE IF EXISTS " + connection.QuoteIdentifier(name) + " WITH (FORCE)");
}

}  // namespace platform::db
