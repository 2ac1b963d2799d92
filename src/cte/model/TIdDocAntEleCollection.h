/*
 * List of earlier documents identified by key; the using line is needed because declaring Add()
 * here would otherwise hide the base class's overloads.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TIdDocAntEleCollectionItem.h"

namespace cte {

class TIdDocAntEleCollection : public TZORoObjectList<TIdDocAntEleCollectionItem> {
 public:
  TIdDocAntEleCollection() : TZORoObjectList("TIdDocAntEleCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TIdDocAntEleCollectionItem& Add() { return New(); }
};

}  // namespace cte
