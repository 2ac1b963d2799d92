#pragma once
// Transport unit of a carried document, with its seals and the cargo units inside it.
#include <string>

#include "cte/model/TLacreCollection.h"
#include "cte/model/TinfUnidCargaCollection.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TinfUnidTranspCollectionItem {
 public:
  dfe::TUnidTransp tpUnidTransp = dfe::utRodoTracao;
  std::string idUnidTransp;
  TLacreCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0.0;
};

}  // namespace cte
