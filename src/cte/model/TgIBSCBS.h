/*
 * Gathers a base, an IBS amount and the nested IBS, CBS, regular and government-purchase groups,
 * held by value and thus present even when unfilled.
 */
#pragma once
#include "cte/model/TgCBSValores.h"
#include "cte/model/TgIBSMunValores.h"
#include "cte/model/TgIBSUFValores.h"
#include "cte/model/TgTribCompraGov.h"
#include "cte/model/TgTribRegular.h"

namespace cte {

class TgIBSCBS {
 public:
  double vBC = 0.0;
  double vIBS = 0.0;
  TgIBSUFValores gIBSUF;
  TgIBSMunValores gIBSMun;
  TgCBSValores gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
};

}  // namespace cte
