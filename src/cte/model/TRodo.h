/*
 * Gathers the road modal's texts, date, lota and five lists, all held by value. The lists can be
 * neither copied nor moved, so a TRodo has to be filled in place.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TLacreCollection.h"
#include "cte/model/TMotoCollection.h"
#include "cte/model/TOccCollection.h"
#include "cte/model/TValePedCollection.h"
#include "cte/model/TVeicCollection.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRodo {
 public:
  std::string RNTRC;
  vx::TDateTime dPrev;
  TzcteLotacao lota = ltNao;
  std::string CIOT;
  TOccCollection occ;
  TValePedCollection valePed;
  TVeicCollection veic;
  TLacreCollection lacRodo;
  TMotoCollection moto;
};

}  // namespace cte
