/*
 * Groups the note's totals; its value is read as total.ICMSTot.vNF.
 */
#pragma once
#include "dfe/nfe/TICMSTot.h"

namespace nfe {

class TTotal {
 public:
  TICMSTot ICMSTot;
};

}  // namespace nfe
