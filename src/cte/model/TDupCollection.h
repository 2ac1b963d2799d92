/*
 * List of instalments used by TCobr; without the using line, the Add() declared here would hide
 * the inherited Add overloads.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TDupCollectionItem.h"

namespace cte {

class TDupCollection : public TZORoObjectList<TDupCollectionItem> {
 public:
  TDupCollection() : TZORoObjectList("TDupCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TDupCollectionItem& Add() { return New(); }
};

}  // namespace cte
