#pragma once
// Value component of the service (vPrest.Comp) and of a CT-e Simplificado item.
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TCompCollectionItem {
 public:
  std::string xNome;
  vx::Currency vComp;
};

}  // namespace cte
