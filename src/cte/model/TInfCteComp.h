/*
 * Single complemented CT-e; the list form, TInfCteCompCollectionItem, names its key chCTe instead.
 */
#pragma once
#include <string>

namespace cte {

class TInfCteComp {
 public:
  std::string chave;
};

}  // namespace cte
