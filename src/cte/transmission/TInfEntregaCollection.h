/*
 * Types the shared object list for delivered NF-e keys; Add() hands back the new item for the
 * caller to fill.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/transmission/TInfEntregaCollectionItem.h"

namespace cte {

class TInfEntregaCollection : public TZORoObjectList<TInfEntregaCollectionItem> {
 public:
  TInfEntregaCollection() : TZORoObjectList("TInfEntregaCollection") {}
  using TZORoObjectList::Add;
  TInfEntregaCollectionItem& Add() { return New(); }
};

}  // namespace cte
