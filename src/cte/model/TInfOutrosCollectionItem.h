/*
 * Other cargo document, with its own unit lists. tpDoc starts at tdDeclaracao, and descOutros is
 * free text that is not tied to tpDoc here.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TinfUnidCargaCollection.h"
#include "cte/model/TinfUnidTranspCollection.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TInfOutrosCollectionItem {
 public:
  TzcteTipoDocumento tpDoc = tdDeclaracao;
  std::string descOutros;
  std::string nDoc;
  vx::TDateTime dEmi;
  vx::Currency vDocFisc;
  vx::TDateTime dPrev;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};

}  // namespace cte
