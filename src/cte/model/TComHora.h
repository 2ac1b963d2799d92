/*
 * Time forecast whose tpHor is stored apart from TEntrega's TipoHora; nothing here keeps the two
 * equal.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TComHora {
 public:
  TzcteTipoHorarioIntervalo tpHor = thSemHorario;
  vx::TDateTime hProg;
};

}  // namespace cte
