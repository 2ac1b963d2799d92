/*
 * Owning list of TPassCollectionItem; Add without arguments returns the new item, while Add with a
 * pointer returns its position.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TPassCollectionItem.h"

namespace cte {

class TPassCollection : public TZORoObjectList<TPassCollectionItem> {
 public:
  TPassCollection() : TZORoObjectList("TPassCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TPassCollectionItem& Add() { return New(); }
};

}  // namespace cte
