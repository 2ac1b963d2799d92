#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "framework/types/TDateTime.h"

namespace cte {

class TComHora {
 public:
  TzcteTipoHorarioIntervalo tpHor = thSemHorario;
  vx::TDateTime hProg;
};

}  // namespace cte
