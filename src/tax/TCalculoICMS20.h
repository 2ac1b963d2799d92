#pragma once
// CST 20: taxed on a reduced base; the base is rounded to 2 places even
// when the reduction is 0.
#include "tax/MotorFiscalUtil.h"
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS20 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] Currency AjustarBase(Currency Base, const TItemFiscal& Item) const override {
    return ReduzirBase(Base, Item.ICMS.PReducaoICMS);
  }
};

}  // namespace tax
