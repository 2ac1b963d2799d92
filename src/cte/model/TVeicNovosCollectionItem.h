/*
 * Describes one vehicle by four texts and two amounts, vUnit and vFrete, held as Currency.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TVeicNovosCollectionItem {
 public:
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string cMod;
  vx::Currency vUnit;
  vx::Currency vFrete;
};

}  // namespace cte
