/*
 * Owning list of TVeicCollectionItem; it cannot be copied, so TRodo holds it by value and fills it
 * in place.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TVeicCollectionItem.h"

namespace cte {

class TVeicCollection : public TZORoObjectList<TVeicCollectionItem> {
 public:
  TVeicCollection() : TZORoObjectList("TVeicCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TVeicCollectionItem& Add() { return New(); }
};

}  // namespace cte
