/*
 * Holds one vehicle and one infFretamento by value, where TRodo keeps a vehicle list.
 */
#pragma once
#include <string>

#include "cte/model/TVeicOS.h"
#include "cte/model/TinfFretamento.h"

namespace cte {

class TRodoOS {
 public:
  std::string NroRegEstadual;
  std::string TAF;
  TVeicOS veic;
  TinfFretamento infFretamento;
};

}  // namespace cte
