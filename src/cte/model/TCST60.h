/*
 * Plain data for ICMS withheld earlier; the relieved amount is a double while the other amounts
 * are Currency.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"

namespace cte {

class TCST60 {
 public:
  dfe::TCSTIcms CST = dfe::cstVazio;
  vx::Currency vBCSTRet;
  vx::Currency vICMSSTRet;
  vx::Currency pICMSSTRet;
  vx::Currency vCred;
  double vICMSDeson = 0.0;
  std::string cBenef;
};

}  // namespace cte
