/*
 * Typed list of the route's UF entries; Add() delegates to New, while the using line keeps the
 * base overloads callable.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TinfPercursoCollectionItem.h"

namespace cte {

class TinfPercursoCollection : public TZORoObjectList<TinfPercursoCollectionItem> {
 public:
  TinfPercursoCollection() : TZORoObjectList("TinfPercursoCollection") {}
  using TZORoObjectList::Add;
  // Older name of New.
  TinfPercursoCollectionItem& Add() { return New(); }
};

}  // namespace cte
