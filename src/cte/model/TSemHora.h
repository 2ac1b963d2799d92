/*
 * Carries a time kind without times, starting as thSemHorario like TNoInter.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TSemHora {
 public:
  TzcteTipoHorarioIntervalo tpHor = thSemHorario;
};

}  // namespace cte
