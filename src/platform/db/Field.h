#pragma once
// One value of a result row. A view into its Result, which must outlive it.
// Each typed getter converts the server's text form and throws DbError
// (Kind::Conversion) naming the column when the value is null or does not read
// as the asked type; test IsNull() first where null is allowed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"
#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

namespace platform::db {

class Result;

class Field {
 public:
  Field(const Result& result, int row, int column) : result_(&result), row_(row), column_(column) {}

  [[nodiscard]] std::string name() const;
  [[nodiscard]] FieldType type() const;
  [[nodiscard]] unsigned typeOid() const;
  [[nodiscard]] bool IsNull() const;

  // The server's text form ("" for null; "t"/"f" for Booleans, "\x..." for bytea).
  [[nodiscard]] std::string_view text() const;
  [[nodiscard]] std::string AsText() const;
  [[nodiscard]] bool AsBool() const;
  [[nodiscard]] std::int32_t AsInt32() const;
  [[nodiscard]] std::int64_t AsInt64() const;
  [[nodiscard]] double AsDouble() const;
  // Date of a date or timestamp column.
  [[nodiscard]] vx::TDate AsDate() const;
  // Time of day of a time or timestamp column.
  [[nodiscard]] vx::TTime AsTime() const;
  // Date and time of a timestamp or date column (midnight for a date).
  [[nodiscard]] vx::TDateTime AsDateTime() const;
  // The bytes of a bytea column; the raw text bytes of any other column.
  [[nodiscard]] Bytes AsBytes() const;
  // The value in the Value type that matches the column (numeric as exact text,
  // unknown types as text, null as null).
  [[nodiscard]] Value AsValue() const;
  // The same for a column whose type the caller already knows (a reader of many
  // rows looks it up once per column).
  [[nodiscard]] Value AsValue(FieldType type) const;

 private:
  [[noreturn]] void Fail(std::string_view wanted) const;
  std::string_view NonNullText(std::string_view wanted) const;
  double DayCount(std::string_view wanted, bool wantDate, bool wantTime) const;

  const Result* result_;
  int row_;
  int column_;
  // The text, fetched from the result on first use: readers of many rows ask a
  // field for its text and its conversion in turn.
  mutable const char* data_ = nullptr;
  mutable int length_ = 0;
};

}  // namespace platform::db
