#pragma once
// Named parameter values for a statement. Names are matched without regard to
// ASCII case, as PostgreSQL folds unquoted names.
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // Room for n values, so that a statement of many parameters binds without regrowing.
  void Reserve(std::size_t n) {
    values_.reserve(n);
    index_.reserve(n);
  }
  void Clear() {
    values_.clear();
    index_.clear();
  }

 private:
  std::vector<std::pair<std::string, Value>> values_;
  // Case-folded name -> position in values_, so that statements with thousands of
  // parameters bind in linear time.
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace platform::db
