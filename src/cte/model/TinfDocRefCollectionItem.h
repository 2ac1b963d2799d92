#pragma once
#include <string>

#include "framework/types/Currency.h"
#include "framework/types/TDateTime.h"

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
