/*
 * Reduces the own base and turns substitution on. The substitution base starts from the unreduced
 * operation value and has its own reduction.
 */
#pragma once
// CST 70: reduced base with tax substitution.
#include "tax/MotorFiscalUtil.h"
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS70 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] bool TemST(const TItemFiscal&) const override { return true; }
  [[nodiscard]] Currency AjustarBase(Currency Base, const TItemFiscal& Item) const override {
    return ReduzirBase(Base, Item.ICMS.PReducaoICMS);
  }
};

}  // namespace tax
