/*
 * List of seals shared by several owners; each holds its own instance, and Add() returns New's
 * entry for filling.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TLacreCollectionItem.h"

namespace cte {

class TLacreCollection : public TZORoObjectList<TLacreCollectionItem> {
 public:
  TLacreCollection() : TZORoObjectList("TLacreCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TLacreCollectionItem& Add() { return New(); }
};

}  // namespace cte
