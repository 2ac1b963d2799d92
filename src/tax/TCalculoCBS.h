#pragma once
// CBS. Its base is reduced with the IBS reduction, so that both taxes share
// one base; its rate is reduced with the CBS reduction.
#include "tax/TCalculoRTBase.h"

namespace tax {

class TCalculoCBS final : public TCalculoRTBase {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
};

}  // namespace tax
