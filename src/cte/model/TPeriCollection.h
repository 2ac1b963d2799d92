/*
 * Owning list of TPeriCollectionItem; without the using line, the Add declared here would hide the
 * one taking a pointer.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TPeriCollectionItem.h"

namespace cte {

class TPeriCollection : public TZORoObjectList<TPeriCollectionItem> {
 public:
  TPeriCollection() : TZORoObjectList("TPeriCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TPeriCollectionItem& Add() { return New(); }
};

}  // namespace cte
