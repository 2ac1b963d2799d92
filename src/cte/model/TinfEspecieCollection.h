/*
 * Typed list of carried-valuables items; Add() hands back the element from New by reference, so
 * callers fill it in place.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfEspecieCollectionItem.h"

namespace cte {

class TinfEspecieCollection : public TZORoObjectList<TinfEspecieCollectionItem> {
 public:
  TinfEspecieCollection() : TZORoObjectList("TinfEspecieCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfEspecieCollectionItem& Add() { return New(); }
};

}  // namespace cte
