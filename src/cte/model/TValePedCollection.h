/*
 * Owning list of TValePedCollectionItem; the pointer-taking Add refuses null, while the one
 * without arguments creates the item itself.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TValePedCollectionItem.h"

namespace cte {

class TValePedCollection : public TZORoObjectList<TValePedCollectionItem> {
 public:
  TValePedCollection() : TZORoObjectList("TValePedCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TValePedCollectionItem& Add() { return New(); }
};

}  // namespace cte
