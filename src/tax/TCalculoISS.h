#pragma once
// ISS on the service value (or the goods value when no service value is given).
#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoISS final : public ITributoCalculavel {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
};

}  // namespace tax
