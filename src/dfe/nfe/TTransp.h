#pragma once
#include <vector>

#include "dfe/nfe/TVol.h"

namespace nfe {

class TTransp {
 public:
  // Every vol group in document order; empty when the note lists none.
  std::vector<TVol> vol;
};

}  // namespace nfe
