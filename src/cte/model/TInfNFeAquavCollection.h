/*
 * List of NF-e for the waterway modal; distinct from TInfNFeCollection because its entries carry
 * unidRat and no transport or cargo units.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfNFeAquavCollectionItem.h"

namespace cte {

class TInfNFeAquavCollection : public TZORoObjectList<TInfNFeAquavCollectionItem> {
 public:
  TInfNFeAquavCollection() : TZORoObjectList("TInfNFeAquavCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfNFeAquavCollectionItem& Add() { return New(); }
};

}  // namespace cte
