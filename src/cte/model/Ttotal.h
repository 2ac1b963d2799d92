/*
 * Two document totals, kept as Currency rather than as double.
 */
#pragma once
#include "platform/types/Currency.h"

namespace cte {

class Ttotal {
 public:
  vx::Currency vTPrest;
  vx::Currency vTRec;
};

}  // namespace cte
