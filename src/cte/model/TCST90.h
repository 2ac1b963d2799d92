/*
 * Plain ICMS data with base reduction and credit; vICMSDeson is a double, unlike the Currency
 * fields beside it.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"

namespace cte {

class TCST90 {
 public:
  dfe::TCSTIcms CST = dfe::cstVazio;
  vx::Currency pRedBC;
  vx::Currency vBC;
  vx::Currency pICMS;
  vx::Currency vICMS;
  vx::Currency vCred;
  double vICMSDeson = 0.0;
  std::string cBenef;
};

}  // namespace cte
