/*
 * Typed list of referenced-document items; without the using line the parameterless Add would hide
 * the overloads inherited from the base list.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfDocRefCollectionItem.h"

namespace cte {

class TinfDocRefCollection : public TZORoObjectList<TinfDocRefCollectionItem> {
 public:
  TinfDocRefCollection() : TZORoObjectList("TinfDocRefCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfDocRefCollectionItem& Add() { return New(); }
};

}  // namespace cte
