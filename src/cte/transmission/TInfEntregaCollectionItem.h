#pragma once
// One NF-e key named by a delivery proof or delivery failure.
#include <string>

namespace cte {

class TInfEntregaCollectionItem {
 public:
  std::string chNFe;
};

}  // namespace cte
