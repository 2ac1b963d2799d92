/*
 * Owning list of TautXMLCollectionItem; the using line keeps the base's pointer-taking Add
 * callable next to the one declared here.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TautXMLCollectionItem.h"

namespace cte {

class TautXMLCollection : public TZORoObjectList<TautXMLCollectionItem> {
 public:
  TautXMLCollection() : TZORoObjectList("TautXMLCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TautXMLCollectionItem& Add() { return New(); }
};

}  // namespace cte
