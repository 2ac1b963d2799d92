#pragma once
// One calculator of a run: computes its group (or family of groups) into the
// context's result.
#include "tax/IContextoCalculo.h"

namespace tax {

class ITributoCalculavel {
 public:
  virtual ~ITributoCalculavel() = default;
  virtual void Calcular(IContextoCalculo& Ctx) = 0;
};

}  // namespace tax
