/*
 * Linked services, reduced to one list of multimodal CT-e keys.
 */
#pragma once
#include "cte/model/TInfCTeMultimodalCollection.h"

namespace cte {

class TInfServVinc {
 public:
  TInfCTeMultimodalCollection infCTeMultimodal;
};

}  // namespace cte
