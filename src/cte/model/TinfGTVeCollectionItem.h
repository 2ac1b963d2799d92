/*
 * Ties one document key to its own list of components.
 */
#pragma once
#include <string>

#include "cte/model/TinfGTVeCompCollection.h"

namespace cte {

class TinfGTVeCollectionItem {
 public:
  std::string chCTe;
  TinfGTVeCompCollection Comp;
};

}  // namespace cte
