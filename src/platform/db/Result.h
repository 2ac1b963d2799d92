#pragma once
// The rows of one statement, read in text form. Owns its libpq result.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/Field.h"
#include "platform/db/FieldType.h"

struct pg_result;

namespace platform::db {

class Result {
 public:
  Result(pg_result* result, std::string statement);
  Result(Result&&) noexcept = default;
  Result& operator=(Result&&) noexcept = default;

  [[nodiscard]] int rowCount() const;
  [[nodiscard]] int columnCount() const;
  [[nodiscard]] std::string columnName(int column) const;
  // Index of the column of that name (exact match first, then without regard to
  // ASCII case); -1 when there is none.
  [[nodiscard]] int columnIndex(std::string_view name) const;
  [[nodiscard]] FieldType columnType(int column) const;
  [[nodiscard]] unsigned typeOid(int column) const;
  // Declared character size of a varchar(n) or char(n) column; 0 for other columns.
  [[nodiscard]] int textSize(int column) const;

  // Throws DbError (Kind::Usage) for a row or column that is not there.
  [[nodiscard]] Field field(int row, int column) const;
  [[nodiscard]] Field field(int row, std::string_view columnName) const;
  [[nodiscard]] bool IsNull(int row, int column) const { return field(row, column).IsNull(); }

  // Rows inserted, updated or deleted by the statement (0 when it reports none).
  [[nodiscard]] std::int64_t affectedRows() const;
  // The command tag, e.g. "INSERT 0 1".
  [[nodiscard]] std::string commandStatus() const;
  [[nodiscard]] const std::string& statement() const { return statement_; }

 private:
  friend class Field;
  struct Deleter {
    void operator()(pg_result* r) const;
  };
  std::unique_ptr<pg_result, Deleter> result_;
  std::string statement_;
};

}  // namespace platform::db
