#include "platform/db/Params.h"

#include "platform/db/NamedSql.h"

namespace platform::db {

Params::Params(std::initializer_list<std::pair<std::string, Value>> values) {
  for (const auto& [name, value] : values) Set(name, value);
}

Params& Params::Set(std::string_view name, Value value) {
  auto [it, added] = index_.try_emplace(NamedSql::FoldName(name), values_.size());
  if (!added) {
    values_[it->second].second = std::move(value);
    return *this;
  }
  values_.emplace_back(std::string(name), std::move(value));
  return *this;
}

const Value* Params::Find(std::string_view name) const {
  auto it = index_.find(NamedSql::FoldName(name));
  return it == index_.end() ? nullptr : &values_[it->second].second;
}

}  // namespace platform::db
