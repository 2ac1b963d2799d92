/*
 * Owning list of TMotoCollectionItem; the using line keeps the pointer-taking Add visible beside
 * the no-argument one.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TMotoCollectionItem.h"

namespace cte {

class TMotoCollection : public TZORoObjectList<TMotoCollectionItem> {
 public:
  TMotoCollection() : TZORoObjectList("TMotoCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TMotoCollectionItem& Add() { return New(); }
};

}  // namespace cte
