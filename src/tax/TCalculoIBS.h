#pragma once
// IBS of the recipient's state and of its municipality.
#include "tax/TCalculoRTBase.h"

namespace tax {

class TCalculoIBS final : public TCalculoRTBase {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
};

}  // namespace tax
