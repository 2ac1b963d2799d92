#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "framework/types/TDateTime.h"

namespace cte {

class TComData {
 public:
  TzcteTipoDataPeriodo tpPer = tdSemData;
  vx::TDateTime dProg;
};

}  // namespace cte
