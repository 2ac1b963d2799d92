/*
 * Nests four groups by value beside pCBS and vCBS, so a reader finds them present even when
 * unfilled.
 */
#pragma once
#include "cte/model/TgALCZFMCBS.h"
#include "cte/model/TgDevTrib.h"
#include "cte/model/TgDif.h"
#include "cte/model/TgRed.h"

namespace cte {

class TgCBSValores {
 public:
  double pCBS = 0.0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0.0;
  TgALCZFMCBS gALCZFMCBS;
};

}  // namespace cte
