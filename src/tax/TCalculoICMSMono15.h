#pragma once
// Single-phase fuel ICMS, CST 15: own tax and tax subject to retention.
#include "tax/TCalculoICMSMono.h"

namespace tax {

class TCalculoICMSMono15 final : public TCalculoICMSMono {
 protected:
  [[nodiscard]] bool TemMonoRetencao() const override { return true; }
};

}  // namespace tax
