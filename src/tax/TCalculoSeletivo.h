#pragma once
// Imposto Seletivo on the reform base, whenever a rate is in force; the
// classification's flags are not consulted.
#include "tax/TCalculoRTBase.h"

namespace tax {

class TCalculoSeletivo final : public TCalculoRTBase {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
};

}  // namespace tax
