/*
 * Typed list of earlier-document items; the using line keeps the base Add overloads visible beside
 * the parameterless one, which would hide them.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfDocAntCollectionItem.h"

namespace cte {

class TinfDocAntCollection : public TZORoObjectList<TinfDocAntCollectionItem> {
 public:
  TinfDocAntCollection() : TZORoObjectList("TinfDocAntCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfDocAntCollectionItem& Add() { return New(); }
};

}  // namespace cte
