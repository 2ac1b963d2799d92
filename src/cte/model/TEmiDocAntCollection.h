/*
 * List of issuers of earlier documents; Add() gives back the entry from New, whose own idDocAnt
 * list is then filled through that reference.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TEmiDocAntCollectionItem.h"

namespace cte {

class TEmiDocAntCollection : public TZORoObjectList<TEmiDocAntCollectionItem> {
 public:
  TEmiDocAntCollection() : TZORoObjectList("TEmiDocAntCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TEmiDocAntCollectionItem& Add() { return New(); }
};

}  // namespace cte
