#pragma once
// CST 30: exempt or not taxed, with tax substitution.
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS30 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool DestacaICMS(const TItemFiscal&) const override { return false; }
  [[nodiscard]] bool TemST(const TItemFiscal&) const override { return true; }
};

}  // namespace tax
