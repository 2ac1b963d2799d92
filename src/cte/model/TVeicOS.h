/*
 * Holds a vehicle's texts and its owner prop, present even when unfilled.
 */
#pragma once
#include <string>

#include "cte/model/TPropOS.h"

namespace cte {

class TVeicOS {
 public:
  std::string placa;
  std::string RENAVAM;
  std::string UF;
  TPropOS prop;
};

}  // namespace cte
