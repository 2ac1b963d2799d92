/*
 * Keeps two independent choices of one enumeration, respFat and ferrEmi, both starting at
 * tmOrigem.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/Currency.h"

namespace cte {

class TTrafMut {
 public:
  TzcteTrafegoMutuo respFat = tmOrigem;
  TzcteTrafegoMutuo ferrEmi = tmOrigem;
  vx::Currency vFrete;
  std::string chCTeFerroOrigem;
};

}  // namespace cte
