/*
 * Owns the cinfManu collection by value beside the texts xDime and cIMP.
 */
#pragma once
#include <string>

#include "cte/model/TpInfManuCollection.h"

namespace cte {

class TNatCarga {
 public:
  std::string xDime;
  TpInfManuCollection cinfManu;
  std::string cIMP;
};

}  // namespace cte
