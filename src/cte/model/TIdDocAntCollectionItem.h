/*
 * Earlier documents in two independent lists: one by series and number, one by key.
 */
#pragma once
#include "cte/model/TIdDocAntEleCollection.h"
#include "cte/model/TIdDocAntPapCollection.h"

namespace cte {

class TIdDocAntCollectionItem {
 public:
  TIdDocAntPapCollection idDocAntPap;
  TIdDocAntEleCollection idDocAntEle;
};

}  // namespace cte
