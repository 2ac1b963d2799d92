/*
 * Groups two municipalities, each as code and name, with two Currency amounts and three
 * collections held by value; the codes start at 0 and the names empty.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cte/model/TCompCollection.h"
#include "cte/model/TInfNFeCollection.h"
#include "cte/model/TinfDocAntCollection.h"
#include "platform/types/Currency.h"

namespace cte {

class TdetCollectionItem {
 public:
  int32_t cMunIni = 0;
  std::string xMunIni;
  int32_t cMunFim = 0;
  std::string xMunFim;
  vx::Currency vPrest;
  vx::Currency vRec;
  TCompCollection Comp;
  TInfNFeCollection infNFe;
  TinfDocAntCollection infdocAnt;
};

}  // namespace cte
