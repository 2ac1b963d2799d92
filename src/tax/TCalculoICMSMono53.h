#pragma once
// Single-phase fuel ICMS, CST 53: own tax with part deferred.
#include "tax/TCalculoICMSMono.h"

namespace tax {

class TCalculoICMSMono53 final : public TCalculoICMSMono {
 protected:
  [[nodiscard]] Currency PercentualDiferimento(const TItemFiscal& Item) const override {
    return Item.Mono.PDifICMSMono;
  }
};

}  // namespace tax
