#pragma once
// CST 10: taxed, with tax substitution.
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS10 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool TemST(const TItemFiscal&) const override { return true; }
};

}  // namespace tax
