/*
 * Rail modal data. trafMut exists whatever tpTraf holds, and tpTraf starts at ttProprio, so code
 * that fills trafMut has to set tpTraf itself.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TDetVagCollection.h"
#include "cte/model/TFerroEnvCollection.h"
#include "cte/model/TTrafMut.h"
#include "platform/types/Currency.h"

namespace cte {

class TFerrov {
 public:
  TzcteTipoTrafego tpTraf = ttProprio;
  TTrafMut trafMut;
  std::string fluxo;
  std::string idTrem;
  vx::Currency vFrete;
  TFerroEnvCollection ferroEnv;
  TDetVagCollection detVag;
};

}  // namespace cte
