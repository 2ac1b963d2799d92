/*
 * Types the shared object list for GTVs; Add() creates an item through New() and returns it by
 * reference.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/transmission/TInfGTVCollectionItem.h"

namespace cte {

class TInfGTVCollection : public TZORoObjectList<TInfGTVCollectionItem> {
 public:
  TInfGTVCollection() : TZORoObjectList("TInfGTVCollection") {}
  using TZORoObjectList::Add;
  TInfGTVCollectionItem& Add() { return New(); }
};

}  // namespace cte
