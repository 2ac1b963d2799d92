#pragma once
// NF-e carried (infDoc.infNFe) and NF-e of a CT-e Simplificado item.
#include <string>

#include "cte/model/TinfUnidCargaCollection.h"
#include "cte/model/TinfUnidTranspCollection.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TInfNFeCollectionItem {
 public:
  std::string chave;
  std::string PIN;
  vx::TDateTime dPrev;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};

}  // namespace cte
