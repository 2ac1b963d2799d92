#pragma once
// ICMS totals of an NF-e: only the note's total value is read.
#include "platform/types/Currency.h"

namespace nfe {

class TICMSTot {
 public:
  // Exact to the cent as written, so sums of several notes stay exact.
  vx::Currency vNF;
};

}  // namespace nfe
