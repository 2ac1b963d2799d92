/*
 * Date forecast whose tpPer is stored apart from TEntrega's TipoData; nothing here keeps the two
 * equal.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TComData {
 public:
  TzcteTipoDataPeriodo tpPer = tdSemData;
  vx::TDateTime dProg;
};

}  // namespace cte
