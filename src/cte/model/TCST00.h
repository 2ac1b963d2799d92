/*
 * Plain ICMS values, with CST starting at cstVazio until one is assigned.
 */
#pragma once
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"

namespace cte {

class TCST00 {
 public:
  dfe::TCSTIcms CST = dfe::cstVazio;
  vx::Currency vBC;
  vx::Currency pICMS;
  vx::Currency vICMS;
};

}  // namespace cte
