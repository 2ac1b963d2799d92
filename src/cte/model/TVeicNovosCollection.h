/*
 * Owning list of TVeicNovosCollectionItem; Clear or destroying the list frees the items, so
 * references to them must not outlive that.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TVeicNovosCollectionItem.h"

namespace cte {

class TVeicNovosCollection : public TZORoObjectList<TVeicNovosCollectionItem> {
 public:
  TVeicNovosCollection() : TZORoObjectList("TVeicNovosCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TVeicNovosCollectionItem& Add() { return New(); }
};

}  // namespace cte
