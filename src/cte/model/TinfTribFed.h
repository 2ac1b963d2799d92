/*
 * Five federal tax amounts, kept as Currency rather than as double.
 */
#pragma once
#include "platform/types/Currency.h"

namespace cte {

class TinfTribFed {
 public:
  vx::Currency vPIS;
  vx::Currency vCOFINS;
  vx::Currency vIR;
  vx::Currency vINSS;
  vx::Currency vCSLL;
};

}  // namespace cte
