/*
 * Carries a period kind without dates, starting as tdSemData like TNoPeriodo.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TSemData {
 public:
  TzcteTipoDataPeriodo tpPer = tdSemData;
};

}  // namespace cte
