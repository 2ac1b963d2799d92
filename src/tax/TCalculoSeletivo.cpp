/*
 * Adds the Seletivo to the result for a classified item with a positive rate, and must run before
 * BaseIBSCBS reads VIS.
 */
#include "tax/TCalculoSeletivo.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

void TCalculoSeletivo::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  if (item.Reforma.CClassTrib.empty()) return;
  // The PIS field of these rates is the Seletivo rate, not the PIS contribution.
  const TAliquotasRT& aliq = AliquotasVigentes(Ctx);
  if (aliq.PIS.Raw() <= 0) return;
  TResultadoFiscal& res = Ctx.Resultado();
  res.Seletivo.VBC = BaseRT(res, item);
  res.Seletivo.PIS = aliq.PIS;
  res.Seletivo.VIS = AplicarAliquota(res.Seletivo.VBC, aliq.PIS);
}

}  // namespace tax
