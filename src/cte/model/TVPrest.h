/*
 * Keeps two Currency amounts beside the Comp collection, deriving neither from it.
 */
#pragma once
#include "cte/model/TCompCollection.h"
#include "platform/types/Currency.h"

namespace cte {

class TVPrest {
 public:
  vx::Currency vTPrest;
  vx::Currency vRec;
  TCompCollection Comp;
};

}  // namespace cte
