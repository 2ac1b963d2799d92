/*
 * List of paper invoices for the waterway modal; its entries are a different, smaller type than
 * those of TInfNFCollection, so they cannot be exchanged.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfNFAquavCollectionItem.h"

namespace cte {

class TInfNFAquavCollection : public TZORoObjectList<TInfNFAquavCollectionItem> {
 public:
  TInfNFAquavCollection() : TZORoObjectList("TInfNFAquavCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfNFAquavCollectionItem& Add() { return New(); }
};

}  // namespace cte
