/*
 * Holds two times beside their kind tpHor, which starts as thSemHorario.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TNoInter {
 public:
  TzcteTipoHorarioIntervalo tpHor = thSemHorario;
  vx::TDateTime hIni;
  vx::TDateTime hFim;
};

}  // namespace cte
