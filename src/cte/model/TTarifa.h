/*
 * Pairs the texts CL and cTar with the Currency amount vTar.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TTarifa {
 public:
  std::string CL;
  std::string cTar;
  vx::Currency vTar;
};

}  // namespace cte
