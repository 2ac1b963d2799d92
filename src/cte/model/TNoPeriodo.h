/*
 * Holds two dates beside their kind tpPer, which starts as tdSemData.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TNoPeriodo {
 public:
  TzcteTipoDataPeriodo tpPer = tdSemData;
  vx::TDateTime dIni;
  vx::TDateTime dFim;
};

}  // namespace cte
