/*
 * Typed list of GTV-e items; the using declaration is needed because declaring Add() here hides
 * the base class's overloads of that name.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfGTVeCollectionItem.h"

namespace cte {

class TinfGTVeCollection : public TZORoObjectList<TinfGTVeCollectionItem> {
 public:
  TinfGTVeCollection() : TZORoObjectList("TinfGTVeCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfGTVeCollectionItem& Add() { return New(); }
};

}  // namespace cte
