/*
 * Owning list of TObsContCollectionItem; the base stores the class name as a view, so it must be a
 * literal.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TObsContCollectionItem.h"

namespace cte {

class TObsContCollection : public TZORoObjectList<TObsContCollectionItem> {
 public:
  TObsContCollection() : TZORoObjectList("TObsContCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TObsContCollectionItem& Add() { return New(); }
};

}  // namespace cte
