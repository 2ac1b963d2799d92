#pragma once
#include <string>

#include "framework/types/Currency.h"

namespace cte {

class TTarifa {
 public:
  std::string CL;
  std::string cTar;
  vx::Currency vTar;
};

}  // namespace cte
