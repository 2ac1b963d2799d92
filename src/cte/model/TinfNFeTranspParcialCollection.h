/*
 * Typed list of NF-e keys for a partly carried earlier document; inherited Add overloads stay
 * reachable through the using line beside the shorthand.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfNFeTranspParcialCollectionItem.h"

namespace cte {

class TinfNFeTranspParcialCollection : public TZORoObjectList<TinfNFeTranspParcialCollectionItem> {
 public:
  TinfNFeTranspParcialCollection() : TZORoObjectList("TinfNFeTranspParcialCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfNFeTranspParcialCollectionItem& Add() { return New(); }
};

}  // namespace cte
