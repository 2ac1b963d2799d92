/*
 * One cargo unit with its own seals and a prorated quantity; the type starts as ucContainer.
 */
#pragma once
#include <string>

#include "cte/model/TLacreCollection.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TinfUnidCargaCollectionItem {
 public:
  dfe::TUnidCarga tpUnidCarga = dfe::ucContainer;
  std::string idUnidCarga;
  TLacreCollection lacUnidCarga;
  double qtdRat = 0.0;
};

}  // namespace cte
