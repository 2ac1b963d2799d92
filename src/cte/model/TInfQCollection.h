/*
 * List of cargo quantities, letting one cargo be measured in several units; Add() forwards to New
 * for each entry.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfQCollectionItem.h"

namespace cte {

class TInfQCollection : public TZORoObjectList<TInfQCollectionItem> {
 public:
  TInfQCollection() : TZORoObjectList("TInfQCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfQCollectionItem& Add() { return New(); }
};

}  // namespace cte
