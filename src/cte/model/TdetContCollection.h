/*
 * Owning list of TdetContCollectionItem; positions run from 0 to Count - 1, and any other index
 * throws.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TdetContCollectionItem.h"

namespace cte {

class TdetContCollection : public TZORoObjectList<TdetContCollectionItem> {
 public:
  TdetContCollection() : TZORoObjectList("TdetContCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TdetContCollectionItem& Add() { return New(); }
};

}  // namespace cte
