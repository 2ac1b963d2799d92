#pragma once
// One correction of a correction letter: which group and field, the new value
// and, for a repeating group, the item number.
#include <cstdint>
#include <string>

namespace cte {

class TInfCorrecaoCollectionItem {
 public:
  std::string grupoAlterado;
  std::string campoAlterado;
  std::string valorAlterado;
  int32_t nroItemAlterado = 0;
};

}  // namespace cte
