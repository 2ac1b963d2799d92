#pragma once
// Seal of a transport or cargo unit, of the road modal and of a container.
#include <string>

namespace cte {

class TLacreCollectionItem {
 public:
  std::string nLacre;
};

}  // namespace cte
