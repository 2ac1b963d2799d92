/*
 * Keeps a rate and its amount around nested adjustment groups held by value.
 */
#pragma once
#include "cte/model/TgDevTrib.h"
#include "cte/model/TgDif.h"
#include "cte/model/TgRed.h"

namespace cte {

class TgIBSUFValores {
 public:
  double pIBS = 0.0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBS = 0.0;
};

}  // namespace cte
