/*
 * One instalment; its vDup is not checked here against the totals in TFat.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TDupCollectionItem {
 public:
  std::string nDup;
  vx::TDateTime dVenc;
  vx::Currency vDup;
};

}  // namespace cte
