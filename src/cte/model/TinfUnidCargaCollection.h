/*
 * Typed list of cargo units; the using line preserves the base Add overloads that the local Add()
 * would otherwise hide by name.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfUnidCargaCollectionItem.h"

namespace cte {

class TinfUnidCargaCollection : public TZORoObjectList<TinfUnidCargaCollectionItem> {
 public:
  TinfUnidCargaCollection() : TZORoObjectList("TinfUnidCargaCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfUnidCargaCollectionItem& Add() { return New(); }
};

}  // namespace cte
