/*
 * Annulled CT-e's key with a date; neither is derived from the other.
 */
#pragma once
#include <string>

#include "platform/types/TDateTime.h"

namespace cte {

class TInfCteAnu {
 public:
  std::string chCTe;
  vx::TDateTime dEmi;
};

}  // namespace cte
