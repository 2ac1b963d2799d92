#include "platform/db/Params.h"

#include "platform/db/NamedSql.h"

namespace platform::db {

Params::Params(std::initializer_list<std::pair<std::string, Value>> values) {
  for (const auto& [name, value] : values) Set(name, value);
}

Params& Params::Set(std::string_view name, Value value) {
  for (auto& entry : values_) {
    if (NamedSql::SameName(entry.first, name)) {
      entry.second = std::move(value);
      return *this;
    }
  }
  values_.emplace_back(std::string(name), std::move(value));
  return *this;
}

const Value* Params::Find(std::string_view name) const {
  for (const auto& entry : values_)
    if (NamedSql::SameName(entry.first, name)) return &entry.second;
  return nullptr;
}

}  // namespace platform::db
