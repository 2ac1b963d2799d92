#pragma once
// One GTV (valuables transport guide) declared by a GTV event.
#include <cstdint>
#include <string>

#include "cte/transmission/TInfEspecieCollection.h"
#include "cte/transmission/TInfRemDest.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TInfGTVCollectionItem {
 public:
  std::string nDoc;
  std::string id;
  std::string serie;
  std::string subserie;
  vx::TDateTime dEmi;
  int32_t nDV = 0;
  vx::Currency qCarga;
  TInfEspecieCollection infEspecie;
  TInfRemDest rem;
  TInfRemDest dest;
  std::string placa;
  std::string UF;
  std::string RNTRC;
};

}  // namespace cte
