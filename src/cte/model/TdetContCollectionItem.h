/*
 * Ties the text nCont to its Lacre collection and one infDoc group, both held by value.
 */
#pragma once
#include <string>

#include "cte/model/TInfDocAquav.h"
#include "cte/model/TLacreCollection.h"

namespace cte {

class TdetContCollectionItem {
 public:
  std::string nCont;
  TLacreCollection Lacre;
  TInfDocAquav infDoc;
};

}  // namespace cte
