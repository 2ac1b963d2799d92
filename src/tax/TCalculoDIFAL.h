#pragma once
// ICMS rate difference of an interstate sale to a final consumer who is not an
// ICMS taxpayer, with the FCP of the destination state.
#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoDIFAL final : public ITributoCalculavel {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
  // The base grossed up by the internal rate pInterna, after taking out the
  // interstate ICMS c: (b - c) / (1 - pInterna/100), to 2 places.
  [[nodiscard]] static Currency BaseDupla(Currency b, Currency c, Currency pInterna);
};

}  // namespace tax
