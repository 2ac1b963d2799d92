/*
 * List of cargo documents other than NF, NF-e and DC-e; Add() forwards to New and returns its
 * reference for the caller to fill.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfOutrosCollectionItem.h"

namespace cte {

class TInfOutrosCollection : public TZORoObjectList<TInfOutrosCollectionItem> {
 public:
  TInfOutrosCollection() : TZORoObjectList("TInfOutrosCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfOutrosCollectionItem& Add() { return New(); }
};

}  // namespace cte
