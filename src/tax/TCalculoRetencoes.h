#pragma once
// Withholdings of PIS, COFINS, CSLL (together "PCC") and IRRF on a service.
#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoRetencoes final : public ITributoCalculavel {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
};

}  // namespace tax
