/*
 * Plain data of the air modal: the minute number starts at zero, and tariff, cargo nature and the
 * peri list are held by value.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cte/model/TNatCarga.h"
#include "cte/model/TPeriCollection.h"
#include "cte/model/TTarifa.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TAereo {
 public:
  int32_t nMinu = 0;
  std::string nOCA;
  vx::TDateTime dPrevAereo;
  std::string xLAgEmi;
  std::string IdT;
  TTarifa tarifa;
  TNatCarga natCarga;
  TPeriCollection peri;
};

}  // namespace cte
