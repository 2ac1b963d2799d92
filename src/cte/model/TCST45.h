/*
 * Plain ICMS relief data; the relieved amount is a double, not Currency.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TCST45 {
 public:
  dfe::TCSTIcms CST = dfe::cstVazio;
  double vICMSDeson = 0.0;
  std::string cBenef;
};

}  // namespace cte
