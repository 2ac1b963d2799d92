/*
 * Keeps the answers of a reply as a list whose items each wrap one TRetInfEvento; Add without
 * arguments simply calls New.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/transmission/TRetInfEvento.h"

namespace cte {

class TRetInfeventoCollectionItem {
 public:
  TRetInfEvento RetInfEvento;
};

class TRetInfEventoCollection : public TZORoObjectList<TRetInfeventoCollectionItem> {
 public:
  TRetInfEventoCollection() : TZORoObjectList("TRetInfEventoCollection") {}
  using TZORoObjectList::Add;
  TRetInfeventoCollectionItem& Add() { return New(); }
};

}  // namespace cte
