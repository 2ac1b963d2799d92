/*
 * Paper invoice carried as cargo. Its totals are stored as given and not reconciled with one
 * another.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TinfUnidCargaCollection.h"
#include "cte/model/TinfUnidTranspCollection.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TInfNFCollectionItem {
 public:
  std::string nRoma;
  std::string nPed;
  // Starts at a real model, so an entry whose model was never set is indistinguishable from one
  // set to it.
  TzcteModeloNF modelo = moNF011AAvulsa;
  std::string serie;
  std::string nDoc;
  vx::TDateTime dEmi;
  vx::Currency vBC;
  vx::Currency vICMS;
  vx::Currency vBCST;
  vx::Currency vST;
  vx::Currency vProd;
  vx::Currency vNF;
  int32_t nCFOP = 0;
  vx::Currency nPeso;
  std::string PIN;
  vx::TDateTime dPrev;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};

}  // namespace cte
