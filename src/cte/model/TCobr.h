#pragma once
// Billing, in infCTeNorm and, for the CT-e Simplificado, under the root.
#include "cte/model/TDupCollection.h"
#include "cte/model/TFat.h"

namespace cte {

class TCobr {
 public:
  TFat fat;
  TDupCollection dup;
};

}  // namespace cte
