/*
 * Carries a tax situation code with its classification text and three rate-and-amount pairs; the
 * code starts at cstNenhum, so an unfilled group is recognisable.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"

namespace cte {

class TgTribRegular {
 public:
  dfe::TCodigo<dfe::TCSTIBSCBS> CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0.0;
  double vTribRegIBSUF = 0.0;
  double pAliqEfetRegIBSMun = 0.0;
  double vTribRegIBSMun = 0.0;
  double pAliqEfetRegCBS = 0.0;
  double vTribRegCBS = 0.0;
};

}  // namespace cte
