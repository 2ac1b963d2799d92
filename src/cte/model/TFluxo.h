/*
 * Route from xOrig to xDest, with the intermediate passages listed in pass.
 */
#pragma once
#include <string>

#include "cte/model/TPassCollection.h"

namespace cte {

class TFluxo {
 public:
  std::string xOrig;
  TPassCollection pass;
  std::string xDest;
  std::string xRota;
};

}  // namespace cte
