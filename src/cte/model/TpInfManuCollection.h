/*
 * Typed list of manifestation codes; Add() goes through New, and the using line leaves the
 * inherited overloads of Add available.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TpInfManuCollectionItem.h"

namespace cte {

class TpInfManuCollection : public TZORoObjectList<TpInfManuCollectionItem> {
 public:
  TpInfManuCollection() : TZORoObjectList("TpInfManuCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TpInfManuCollectionItem& Add() { return New(); }
};

}  // namespace cte
