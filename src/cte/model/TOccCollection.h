/*
 * Owning list of TOccCollectionItem; the class name passed to the base is what its index errors
 * print.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TOccCollectionItem.h"

namespace cte {

class TOccCollection : public TZORoObjectList<TOccCollectionItem> {
 public:
  TOccCollection() : TZORoObjectList("TOccCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TOccCollectionItem& Add() { return New(); }
};

}  // namespace cte
