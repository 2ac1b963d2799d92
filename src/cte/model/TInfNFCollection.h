/*
 * List of paper invoices used by TInfDoc; Add() returns New's entry by reference, so it can be
 * filled in place.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfNFCollectionItem.h"

namespace cte {

class TInfNFCollection : public TZORoObjectList<TInfNFCollectionItem> {
 public:
  TInfNFCollection() : TZORoObjectList("TInfNFCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfNFCollectionItem& Add() { return New(); }
};

}  // namespace cte
