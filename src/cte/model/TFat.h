/*
 * Invoice totals; vLiq is stored, not computed from vOrig and vDesc.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TFat {
 public:
  std::string nFat;
  vx::Currency vOrig;
  vx::Currency vDesc;
  vx::Currency vLiq;
};

}  // namespace cte
