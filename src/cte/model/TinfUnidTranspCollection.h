/*
 * Typed list of transport units; Add() returns New's element by reference, so its nested seals and
 * cargo units can be filled directly.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfUnidTranspCollectionItem.h"

namespace cte {

class TinfUnidTranspCollection : public TZORoObjectList<TinfUnidTranspCollectionItem> {
 public:
  TinfUnidTranspCollection() : TZORoObjectList("TinfUnidTranspCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfUnidTranspCollectionItem& Add() { return New(); }
};

}  // namespace cte
