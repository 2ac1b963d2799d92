#pragma once
// Shadow values of the regular regime, from the classification given for it.
#include "tax/TCalculoRTBase.h"

namespace tax {

class TCalculoTribRegular final : public TCalculoRTBase {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
  // Rate shown for a group: none when no tax, else the effective rate if any.
  [[nodiscard]] static Currency AliquotaEfetivaReg(const TResImpostoRT& G);
};

}  // namespace tax
