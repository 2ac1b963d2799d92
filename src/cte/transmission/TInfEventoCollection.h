/*
 * Types the shared object list for events; a reader adds an item first and then fills it through
 * the returned reference.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/transmission/TInfEventoCollectionItem.h"

namespace cte {

class TInfEventoCollection : public TZORoObjectList<TInfEventoCollectionItem> {
 public:
  TInfEventoCollection() : TZORoObjectList("TInfEventoCollection") {}
  using TZORoObjectList::Add;
  TInfEventoCollectionItem& Add() { return New(); }
};

}  // namespace cte
