/*
 * Waterway counterpart of TInfDoc, with two lists whose entries carry unidRat.
 */
#pragma once
#include "cte/model/TInfNFAquavCollection.h"
#include "cte/model/TInfNFeAquavCollection.h"

namespace cte {

class TInfDocAquav {
 public:
  TInfNFAquavCollection infNF;
  TInfNFeAquavCollection infNFe;
};

}  // namespace cte
