/*
 * An earlier document's key with its own nested NF-e list; the kind starts as tpTotal.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TinfNFeTranspParcialCollection.h"

namespace cte {

class TinfDocAntCollectionItem {
 public:
  std::string chCTe;
  TtpPrest tpPrest = tpTotal;
  TinfNFeTranspParcialCollection infNFeTranspParcial;
};

}  // namespace cte
