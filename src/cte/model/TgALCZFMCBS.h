/*
 * Keeps its percentage and value as doubles starting at 0; tpALCZFMCBS starts at
 * tpALCZFMCBSnOpInd.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TgALCZFMCBS {
 public:
  std::string nProcSuframa;
  double pAliqEfetRegCBS = 0.0;
  dfe::TtpALCZFMCBS tpALCZFMCBS = dfe::tpALCZFMCBSnOpInd;
  double vTribRegCBS = 0.0;
};

}  // namespace cte
