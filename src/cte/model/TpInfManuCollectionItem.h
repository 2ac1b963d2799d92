/*
 * Wraps one manifestation code, which reads as imCEEAV until set.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TpInfManuCollectionItem {
 public:
  TpInfManu nInfManu = imCEEAV;
};

}  // namespace cte
