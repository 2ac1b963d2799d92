/*
 * ICMS shared between states; bases, rates and amounts are independent fields, so changing a rate
 * recalculates nothing.
 */
#pragma once
#include "platform/types/Currency.h"

namespace cte {

class TICMSUFFim {
 public:
  vx::Currency vBCUFFim;
  vx::Currency pFCPUFFim;
  vx::Currency pICMSUFFim;
  vx::Currency pICMSInter;
  vx::Currency pICMSInterPart;
  vx::Currency vFCPUFFim;
  vx::Currency vICMSUFFim;
  vx::Currency vICMSUFIni;
};

}  // namespace cte
