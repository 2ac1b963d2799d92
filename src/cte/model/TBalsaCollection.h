/*
 * Typed list of barges; its argument-less Add forwards to New, and the using declaration keeps the
 * inherited Add overloads visible.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TBalsaCollectionItem.h"

namespace cte {

class TBalsaCollection : public TZORoObjectList<TBalsaCollectionItem> {
 public:
  TBalsaCollection() : TZORoObjectList("TBalsaCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TBalsaCollectionItem& Add() { return New(); }
};

}  // namespace cte
