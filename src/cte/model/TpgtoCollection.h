/*
 * Typed list of payments; the using line keeps inherited Add overloads usable next to the local
 * shorthand.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TpgtoCollectionItem.h"

namespace cte {

class TpgtoCollection : public TZORoObjectList<TpgtoCollectionItem> {
 public:
  TpgtoCollection() : TZORoObjectList("TpgtoCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TpgtoCollectionItem& Add() { return New(); }
};

}  // namespace cte
