/*
 * Taxes of the service, each group held by value. vTotTrib and vTotDFe are stored totals, not sums
 * kept up to date here.
 */
#pragma once
#include <string>

#include "cte/model/TIBSCBS.h"
#include "cte/model/TICMS.h"
#include "cte/model/TICMSUFFim.h"
#include "cte/model/TinfTribFed.h"
#include "platform/types/Currency.h"

namespace cte {

class TImp {
 public:
  TICMS ICMS;
  vx::Currency vTotTrib;
  std::string infAdFisco;
  TICMSUFFim ICMSUFFim;
  TinfTribFed infTribFed;
  TIBSCBS IBSCBS;
  double vTotDFe = 0.0;
};

}  // namespace cte
