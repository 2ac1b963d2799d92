/*
 * ICMS group for Simples Nacional; its CST is separate from the SituTrib that selects it.
 */
#pragma once
#include <cstdint>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TICMSSN {
 public:
  dfe::TCSTIcms CST = dfe::cstVazio;
  int32_t indSN = 0;
};

}  // namespace cte
