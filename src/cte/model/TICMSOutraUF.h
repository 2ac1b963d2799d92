/*
 * ICMS owed to another state. This CST is separate from TICMS's SituTrib, and vICMSDeson is a
 * double beside Currency amounts.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"

namespace cte {

class TICMSOutraUF {
 public:
  dfe::TCSTIcms CST = dfe::cstVazio;
  vx::Currency pRedBCOutraUF;
  vx::Currency vBCOutraUF;
  vx::Currency pICMSOutraUF;
  vx::Currency vICMSOutraUF;
  double vICMSDeson = 0.0;
  std::string cBenef;
};

}  // namespace cte
