/*
 * Holds three document references side by side; refNF exists even when unfilled.
 */
#pragma once
#include <string>

#include "cte/model/TRefNF.h"

namespace cte {

class TTomaICMS {
 public:
  std::string refNFe;
  TRefNF refNF;
  std::string refCte;
};

}  // namespace cte
