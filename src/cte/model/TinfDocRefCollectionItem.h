/*
 * Identifies a referenced document by number, series, date and amount, or by a key string.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TinfDocRefCollectionItem {
 public:
  std::string nDoc;
  std::string serie;
  std::string subserie;
  vx::TDateTime dEmi;
  vx::Currency vDoc;
  std::string chBPe;
};

}  // namespace cte
