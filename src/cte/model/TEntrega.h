#pragma once
// Delivery forecast. All six date and time groups always exist; TipoData selects
// semData (tdSemData), comData (tdNaData, tdAteData, tdApartirData), noPeriodo
// (tdNoPeriodo) or none (tdNaoInformado), and TipoHora likewise selects semHora,
// comHora, noInter or none.
#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TComData.h"
#include "cte/model/TComHora.h"
#include "cte/model/TNoInter.h"
#include "cte/model/TNoPeriodo.h"
#include "cte/model/TSemData.h"
#include "cte/model/TSemHora.h"

namespace cte {

class TEntrega {
 public:
  TzcteTipoDataPeriodo TipoData = tdSemData;
  TzcteTipoHorarioIntervalo TipoHora = thSemHorario;
  TSemData semData;
  TComData comData;
  TNoPeriodo noPeriodo;
  TSemHora semHora;
  TComHora comHora;
  TNoInter noInter;
};

}  // namespace cte
