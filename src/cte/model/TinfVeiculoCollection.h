/*
 * Typed list of vehicles; the base Add overloads are re-exposed because the parameterless Add
 * declared here would hide them from callers.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfVeiculoCollectionItem.h"

namespace cte {

class TinfVeiculoCollection : public TZORoObjectList<TinfVeiculoCollectionItem> {
 public:
  TinfVeiculoCollection() : TZORoObjectList("TinfVeiculoCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfVeiculoCollectionItem& Add() { return New(); }
};

}  // namespace cte
