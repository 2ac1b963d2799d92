#pragma once
// Property attribute: the column alias of the select list; the value is read
// back from the result column of that name and callers' column names find the
// property by it.
#include <string>

namespace vx {

class AliasCampo {
 public:
  explicit AliasCampo(std::string aAlias) : Alias(std::move(aAlias)) {}
  std::string Alias;
};

}  // namespace vx
