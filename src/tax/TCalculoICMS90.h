#pragma once
// CST 90 and every code the dispatch does not know: charges what the item asks for.
#include "tax/MotorFiscalUtil.h"
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS90 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool DestacaICMS(const TItemFiscal& Item) const override { return Item.ICMS.PICMS.Raw() > 0; }
  [[nodiscard]] bool TemST(const TItemFiscal& Item) const override { return Item.ST.PMVA.Raw() > 0; }
  [[nodiscard]] Currency AjustarBase(Currency Base, const TItemFiscal& Item) const override {
    return Item.ICMS.PReducaoICMS.Raw() > 0 ? ReduzirBase(Base, Item.ICMS.PReducaoICMS) : Base;
  }
};

}  // namespace tax
