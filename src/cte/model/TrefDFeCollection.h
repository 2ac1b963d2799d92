/*
 * Typed list of earlier-document references that relies on the base list's interface without
 * adding a shorthand.
 */
#pragma once
#include "cte/model/TZORoObjectList.h"
#include "cte/model/TrefDFeCollectionItem.h"

namespace cte {

class TrefDFeCollection : public TZORoObjectList<TrefDFeCollectionItem> {
 public:
  TrefDFeCollection() : TZORoObjectList("TrefDFeCollection") {}
};

}  // namespace cte
