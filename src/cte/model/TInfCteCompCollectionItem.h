/*
 * One complemented CT-e of the list; the key is stored without validation.
 */
#pragma once
#include <string>

namespace cte {

class TInfCteCompCollectionItem {
 public:
  std::string chCTe;
};

}  // namespace cte
