/*
 * Wraps a libpq result and answers questions about its rows, columns and command status. Column
 * and row numbers are checked here before they lead to a Field, and a bad one throws a usage error
 * that carries the statement text. Access by name is resolved to an index first and then takes the
 * same checked path.
 */
#include "platform/db/Result.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "platform/db/DbError.h"
#include "platform/db/NamedSql.h"

namespace platform::db {

void Result::Deleter::operator()(pg_result* r) const { PQclear(r); }

Result::Result(pg_result* result, std::string statement) : result_(result), statement_(std::move(statement)) {}

int Result::rowCount() const { return PQntuples(result_.get()); }
int Result::columnCount() const { return PQnfields(result_.get()); }

std::string Result::columnName(int column) const {
  const char* name = PQfname(result_.get(), column);
  // libpq returns null for a column number out of range, which must not reach the std::string
  // conversion.
  if (name == nullptr) throw DbError(DbError::Kind::Usage, "no column " + std::to_string(column) + " in the result", {}, statement_);
  return name;
}

int Result::columnIndex(std::string_view name) const {
  // Two passes let an exact match win wherever it stands: with columns "ID" and "id", asking for
  // "id" gives 1, while "Id" gives 0.
  const int count = columnCount();
  for (int i = 0; i < count; ++i)
    if (name == PQfname(result_.get(), i)) return i;
  for (int i = 0; i < count; ++i)
    if (NamedSql::SameName(name, PQfname(result_.get(), i))) return i;
  return -1;
}

int Result::textSize(int column) const {
  const unsigned oid = typeOid(column);
  if (oid != 1042 && oid != 1043) return 0;  // bpchar, varchar
  const int mod = PQfmod(result_.get(), column);
  // A varchar(40) carries the modifier 44 and gives 40; a varchar without a length carries -1 and
  // gives 0.
  return mod > 4 ? mod - 4 : 0;  // the type modifier counts the 4-byte length header
}

FieldType Result::columnType(int column) const { return FieldTypeFromOid(typeOid(column)); }

unsigned Result::typeOid(int column) const {
  // Checked here because libpq answers 0 for a bad column, which would pass on as an unknown type.
  if (column < 0 || column >= columnCount())
    throw DbError(DbError::Kind::Usage, "no column " + std::to_string(column) + " in the result", {}, statement_);
  return PQftype(result_.get(), column);
}

Field Result::field(int row, int column) const {
  if (row < 0 || row >= rowCount())
    throw DbError(DbError::Kind::Usage,
                  "row " + std::to_string(row) + " asked of a result with " + std::to_string(rowCount()) + " rows", {},
                  statement_);
  if (column < 0 || column >= columnCount())
    throw DbError(DbError::Kind::Usage, "no column " + std::to_string(column) + " in the result", {}, statement_);
  // The Field keeps a pointer to this very object, so moving or destroying the Result leaves the
  // Field unusable.
  return Field(*this, row, column);
}

Field Result::field(int row, std::string_view columnName) const {
  const int column = columnIndex(columnName);
  if (column < 0)
    throw DbError(DbError::Kind::Usage, "no column \"" + std::string(columnName) + "\" in the result", {}, statement_);
  return field(row, column);
}

std::int64_t Result::affectedRows() const {
  const char* text = PQcmdTuples(result_.get());
  // libpq gives an empty string for commands that count no rows, such as CREATE TABLE.
  return (text == nullptr || *text == '\0') ? 0 : std::strtoll(text, nullptr, 10);
}

std::string Result::commandStatus() const {
  const char* text = PQcmdStatus(result_.get());
  return text == nullptr ? std::string() : std::string(text);
}

}  // namespace platform::db
