#pragma once
// ICMS of a Simples Nacional issuer, by CSOSN. The CSOSN is compared exactly as the
// caller set it: a code with blanks around it matches none of the rules.
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMSSN final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool DestacaICMS(const TItemFiscal& Item) const override;
  [[nodiscard]] bool TemST(const TItemFiscal& Item) const override;
  [[nodiscard]] Currency PercentualCreditoSN(const TItemFiscal& Item) const override;
  [[nodiscard]] Currency ICMSProprioParaST(const TItemFiscal& Item, Currency ICMSOp, Currency VOp) const override;
};

}  // namespace tax
