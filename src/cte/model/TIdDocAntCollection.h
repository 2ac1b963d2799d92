/*
 * List of earlier-document groups under one issuer; Add() returns the new group by reference so
 * that its two inner lists can be filled.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TIdDocAntCollectionItem.h"

namespace cte {

class TIdDocAntCollection : public TZORoObjectList<TIdDocAntCollectionItem> {
 public:
  TIdDocAntCollection() : TZORoObjectList("TIdDocAntCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TIdDocAntCollectionItem& Add() { return New(); }
};

}  // namespace cte
