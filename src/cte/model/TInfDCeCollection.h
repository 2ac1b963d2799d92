/*
 * List of DC-e keys used by TInfDoc; the using line stops the local Add() from hiding the
 * overloads of the base.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfDCeCollectionItem.h"

namespace cte {

class TInfDCeCollection : public TZORoObjectList<TInfDCeCollectionItem> {
 public:
  TInfDCeCollection() : TZORoObjectList("TInfDCeCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfDCeCollectionItem& Add() { return New(); }
};

}  // namespace cte
