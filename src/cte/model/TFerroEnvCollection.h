/*
 * List of railways involved in the transport; Add() passes straight to New, and the using line
 * leaves the base class's Add overloads reachable.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TFerroEnvCollectionItem.h"

namespace cte {

class TFerroEnvCollection : public TZORoObjectList<TFerroEnvCollectionItem> {
 public:
  TFerroEnvCollection() : TZORoObjectList("TFerroEnvCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TFerroEnvCollectionItem& Add() { return New(); }
};

}  // namespace cte
