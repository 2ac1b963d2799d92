#pragma once
// Named parameter values for a statement. Names are matched without regard to
// ASCII case, as PostgreSQL folds unquoted names.
#include <initializer_list>
#include <string>
#include <string_view>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/db/Value.h"

namespace platform::db {

class Params {
 public:
  Params() = default;
  Params(std::initializer_list<std::pair<std::string, Value>> values);

  // Sets a value, replacing an earlier one of the same name.
  Params& Set(std::string_view name, Value value);
  // nullptr when no value of that name was given.
  [[nodiscard]] const Value* Find(std::string_view name) const;
  [[nodiscard]] bool empty() const { return values_.empty(); }
  [[nodiscard]] std::size_t size() const { return values_.size(); }
  void Clear();
  // Room for n values, so that a statement of many parameters binds without regrowing.
  void Reserve(std::size_t n);

 private:
  std::size_t Slot(std::string_view name) const;
  void Grow(std::size_t capacity);

  std::vector<std::pair<std::string, Value>> values_;
  // Open-addressing index of values_ by name without regard to ASCII case: 0 is
  // a free slot, else position + 1. Kept at most half full, so that statements
  // with thousands of parameters bind in linear time, and without an allocation
  // per name, since the many-row inserts set hundreds of names per statement.
  std::vector<std::uint32_t> slots_;
};

}  // namespace platform::db
