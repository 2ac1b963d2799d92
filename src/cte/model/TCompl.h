/*
 * Complementary data held by value, so fluxo, Entrega and both observation lists exist even when
 * unused; ObsCont and ObsFisco share one list type.
 */
#pragma once
#include <string>

#include "cte/model/TEntrega.h"
#include "cte/model/TFluxo.h"
#include "cte/model/TObsContCollection.h"

namespace cte {

class TCompl {
 public:
  std::string xCaracAd;
  std::string xCaracSer;
  std::string xEmi;
  TFluxo fluxo;
  TEntrega Entrega;
  std::string origCalc;
  std::string destCalc;
  std::string xObs;
  TObsContCollection ObsCont;
  TObsContCollection ObsFisco;
};

}  // namespace cte
