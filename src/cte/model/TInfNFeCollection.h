/*
 * List of NF-e by key; Add() leads to New, and the using line retains the base overloads that it
 * would otherwise hide.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfNFeCollectionItem.h"

namespace cte {

class TInfNFeCollection : public TZORoObjectList<TInfNFeCollectionItem> {
 public:
  TInfNFeCollection() : TZORoObjectList("TInfNFeCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfNFeCollectionItem& Add() { return New(); }
};

}  // namespace cte
