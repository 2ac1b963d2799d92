/*
 * List of earlier documents identified by series and number; Add() is a plain forward to New, so
 * both give the same kind of entry.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TIdDocAntPapCollectionItem.h"

namespace cte {

class TIdDocAntPapCollection : public TZORoObjectList<TIdDocAntPapCollectionItem> {
 public:
  TIdDocAntPapCollection() : TZORoObjectList("TIdDocAntPapCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TIdDocAntPapCollectionItem& Add() { return New(); }
};

}  // namespace cte
