/*
 * Types the shared object list for corrections; Add() returns the item that New() creates, ready
 * to be filled in.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/transmission/TInfCorrecaoCollectionItem.h"

namespace cte {

class TInfCorrecaoCollection : public TZORoObjectList<TInfCorrecaoCollectionItem> {
 public:
  TInfCorrecaoCollection() : TZORoObjectList("TInfCorrecaoCollection") {}
  using TZORoObjectList::Add;
  TInfCorrecaoCollectionItem& Add() { return New(); }
};

}  // namespace cte
