/*
 * Owning list of TdetCollectionItem; items are built in place by New, which suits groups that hold
 * collections of their own.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TdetCollectionItem.h"

namespace cte {

class TdetCollection : public TZORoObjectList<TdetCollectionItem> {
 public:
  TdetCollection() : TZORoObjectList("TdetCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TdetCollectionItem& Add() { return New(); }
};

}  // namespace cte
