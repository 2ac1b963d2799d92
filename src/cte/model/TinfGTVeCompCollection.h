/*
 * Typed list of the components nested in a GTV-e item; Add() forwards to New and returns the
 * element for filling.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfGTVeCompCollectionItem.h"

namespace cte {

class TinfGTVeCompCollection : public TZORoObjectList<TinfGTVeCompCollectionItem> {
 public:
  TinfGTVeCompCollection() : TZORoObjectList("TinfGTVeCompCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfGTVeCompCollectionItem& Add() { return New(); }
};

}  // namespace cte
