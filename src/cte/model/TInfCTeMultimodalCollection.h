/*
 * List of multimodal CT-e keys; the class name goes to the base constructor, and Add() returns the
 * entry from New for filling.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TInfCTeMultimodalCollectionItem.h"

namespace cte {

class TInfCTeMultimodalCollection : public TZORoObjectList<TInfCTeMultimodalCollectionItem> {
 public:
  TInfCTeMultimodalCollection() : TZORoObjectList("TInfCTeMultimodalCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TInfCTeMultimodalCollectionItem& Add() { return New(); }
};

}  // namespace cte
