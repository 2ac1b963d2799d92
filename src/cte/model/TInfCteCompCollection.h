/*
 * List of complemented CT-e, for documents that refer to several; Add() forwards to New and the
 * inherited Add overloads remain available.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfCteCompCollectionItem.h"

namespace cte {

class TInfCteCompCollection : public TZORoObjectList<TInfCteCompCollectionItem> {
 public:
  TInfCteCompCollection() : TZORoObjectList("TInfCteCompCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfCteCompCollectionItem& Add() { return New(); }
};

}  // namespace cte
