#pragma once
#include <string>

#include "framework/types/Currency.h"
#include "framework/types/TDateTime.h"

namespace cte {

class TDupCollectionItem {
 public:
  std::string nDup;
  vx::TDateTime dVenc;
  vx::Currency vDup;
};

}  // namespace cte
