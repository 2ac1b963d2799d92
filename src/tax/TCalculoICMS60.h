#pragma once
// CST 60: ICMS charged earlier by substitution; values retained are passed on.
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS60 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool DestacaICMS(const TItemFiscal&) const override { return false; }
};

}  // namespace tax
