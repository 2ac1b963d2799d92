/*
 * List of value components; Add() forwards to New, and the using line keeps the inherited Add
 * overloads from being hidden.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TCompCollectionItem.h"

namespace cte {

class TCompCollection : public TZORoObjectList<TCompCollectionItem> {
 public:
  TCompCollection() : TZORoObjectList("TCompCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TCompCollectionItem& Add() { return New(); }
};

}  // namespace cte
