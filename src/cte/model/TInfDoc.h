/*
 * Documents of the cargo in four lists by kind; nothing here prevents more than one list from
 * being filled.
 */
#pragma once
#include "cte/model/TInfDCeCollection.h"
#include "cte/model/TInfNFCollection.h"
#include "cte/model/TInfNFeCollection.h"
#include "cte/model/TInfOutrosCollection.h"

namespace cte {

class TInfDoc {
 public:
  TInfNFCollection infNF;
  TInfNFeCollection infNFe;
  TInfOutrosCollection infOutros;
  TInfDCeCollection infDCe;
};

}  // namespace cte
