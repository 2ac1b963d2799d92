/*
 * Answers the ICMS hooks from the item's CSOSN code and return data, while the base class does the
 * computation.
 */
#include "tax/TCalculoICMSSN.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

bool TCalculoICMSSN::DestacaICMS(const TItemFiscal& Item) const {
  return Item.Devolucao.DestacaICMSProprioSN || (Item.ICMS.CstCsosn == "900" && Item.ICMS.PICMS.Raw() > 0);
}

bool TCalculoICMSSN::TemST(const TItemFiscal& Item) const {
  const std::string& c = Item.ICMS.CstCsosn;
  if (c == "201" || c == "202" || c == "203") return true;
  // Code 900 gets substitution when the item carries a margin, an informed base or an informed ST
  // amount.
  return c == "900" &&
         (Item.ST.PMVA.Raw() > 0 || Item.ST.VBCSTInformada.Raw() > 0 || Item.Devolucao.UsarVICMSSTInformado);
}

Currency TCalculoICMSSN::PercentualCreditoSN(const TItemFiscal& Item) const {
  const std::string& c = Item.ICMS.CstCsosn;
  return (c == "101" || c == "201" || c == "900") ? Item.ICMS.PCredSN : Currency{};
}

// The value returned is deducted from the ST amount and is not written as own ICMS.
Currency TCalculoICMSSN::ICMSProprioParaST(const TItemFiscal& Item, Currency ICMSOp, Currency VOp) const {
  if (ICMSOp.Raw() > 0) return ICMSOp;
  // Without own ICMS charged, the substitute deducts what a normal-regime seller
  // would have charged.
  if (Item.ST.DeduzICMSProprioST && Item.ST.PICMSProprioST.Raw() > 0)
    return AplicarAliquota(VOp, Item.ST.PICMSProprioST);
  // With an operation of 1000 and 12% interstate, 120 is deducted though no own ICMS was charged.
  const Currency r = Item.ICMS.PICMSInterestadual.Raw() > 0 ? Item.ICMS.PICMSInterestadual : AliquotaParaST(Item);
  return AplicarAliquota(VOp, r);
}

}  // namespace tax
