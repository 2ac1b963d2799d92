#pragma once
// CST 40, 41 and 50: exempt, not taxed or suspended; only relief applies.
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS40_50 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool DestacaICMS(const TItemFiscal&) const override { return false; }
};

}  // namespace tax
