/*
 * List of wagon details; Add() returns New's reference for the caller to fill, while the using
 * line keeps inherited Add overloads callable.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TDetVagCollectionItem.h"

namespace cte {

class TDetVagCollection : public TZORoObjectList<TDetVagCollectionItem> {
 public:
  TDetVagCollection() : TZORoObjectList("TDetVagCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TDetVagCollectionItem& Add() { return New(); }
};

}  // namespace cte
