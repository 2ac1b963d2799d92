/*
 * One priced component; its type starts as tcCustodia, so other kinds must be set.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/Currency.h"

namespace cte {

class TinfGTVeCompCollectionItem {
 public:
  TtpComp tpComp = tcCustodia;
  vx::Currency vComp;
  std::string xComp;
};

}  // namespace cte
