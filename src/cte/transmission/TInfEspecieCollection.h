/*
 * Types the shared object list for kinds of valuables; the using declaration keeps the base Add
 * visible beside the one without arguments.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/transmission/TInfEspecieCollectionItem.h"

namespace cte {

class TInfEspecieCollection : public TZORoObjectList<TInfEspecieCollectionItem> {
 public:
  TInfEspecieCollection() : TZORoObjectList("TInfEspecieCollection") {}
  using TZORoObjectList::Add;
  TInfEspecieCollectionItem& Add() { return New(); }
};

}  // namespace cte
