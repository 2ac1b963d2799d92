#pragma once
// A typed statement parameter or result value. Values travel to the server as
// parameters, never pasted into the text; bytea goes in binary form so that any
// byte sequence arrives unchanged.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/types/TDateTime.h"

namespace platform::db {

using Bytes = std::vector<std::uint8_t>;

class Value {
 public:
  enum class Type { Null, Bool, Int32, Int64, Double, Text, Date, Time, DateTime, Bytes };

  Value() = default;  // SQL null
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(std::int32_t v) : data_(v) {}
  Value(std::int64_t v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(const char* v) : data_(std::string(v)) {}
  // A zero day count is this program's "no date" and goes to the server as null.
  Value(vx::TDate v) : data_(v) {}
  Value(vx::TTime v) : data_(v) {}
  Value(vx::TDateTime v) : data_(v) {}
  Value(Bytes v) : data_(std::move(v)) {}

  [[nodiscard]] Type type() const { return static_cast<Type>(data_.index()); }
  // Null also for a zero date or date-time (a zero time is midnight, a real value).
  [[nodiscard]] bool IsNull() const;

  // The text form the server parses (ISO dates, "true"/"false", shortest exact
  // doubles); empty for null. Bytes are not represented here: see bytes().
  [[nodiscard]] std::string ToParameterText() const;
  // The same text appended to out, whose storage a caller of many values reuses.
  void AppendParameterText(std::string& out) const;
  [[nodiscard]] const Bytes* bytes() const { return std::get_if<Bytes>(&data_); }
  [[nodiscard]] const std::string* text() const { return std::get_if<std::string>(&data_); }
  // The held value when it is of type T (bool, std::int32_t, std::int64_t, double,
  // std::string, vx::TDate, vx::TTime, vx::TDateTime, Bytes); nullptr otherwise.
  // Lets readers take a value as it is instead of going through its text form.
  template <class T>
  [[nodiscard]] const T* get_if() const {
    return std::get_if<T>(&data_);
  }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, vx::TDate, vx::TTime,
               vx::TDateTime, Bytes>
      data_;
};

}  // namespace platform::db
