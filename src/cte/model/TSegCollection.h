/*
 * Owning list of TSegCollectionItem; an item reference from New stays valid as the list grows,
 * since items are allocated separately.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TSegCollectionItem.h"

namespace cte {

class TSegCollection : public TZORoObjectList<TSegCollectionItem> {
 public:
  TSegCollection() : TZORoObjectList("TSegCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TSegCollectionItem& Add() { return New(); }
};

}  // namespace cte
