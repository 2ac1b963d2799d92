/*
 * Reduces the base when a reduction is given, and hands the deferral percentage to the base class,
 * which splits the operation ICMS into deferred and due parts.
 */
#pragma once
// CST 51: deferral of part of the ICMS.
#include "tax/MotorFiscalUtil.h"
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS51 final : public TCalculoICMSBase {
 protected:
  [[nodiscard]] Currency AjustarBase(Currency Base, const TItemFiscal& Item) const override {
    return Item.ICMS.PReducaoICMS.Raw() > 0 ? ReduzirBase(Base, Item.ICMS.PReducaoICMS) : Base;
  }
  [[nodiscard]] Currency PercentualDiferimento(const TItemFiscal& Item) const override {
    return Item.ICMS.PDiferimentoICMS;
  }
};

}  // namespace tax
