#pragma once
// Cargo, in infCTeNorm and, for the CT-e Simplificado, under the root.
#include <string>

#include "cte/model/TInfQCollection.h"
#include "platform/types/Currency.h"

namespace cte {

class TInfCarga {
 public:
  vx::Currency vCarga;
  std::string proPred;
  std::string xOutCat;
  TInfQCollection infQ;
  vx::Currency vCargaAverb;
};

}  // namespace cte
