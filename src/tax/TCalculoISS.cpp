/*
 * Applies the ISS rate to one base; the Retido flag is only copied and does not change VISS.
 */
#include "tax/TCalculoISS.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

void TCalculoISS::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  TResISS& r = Ctx.Resultado().ISS;
  r.VBC = item.VServ.Raw() > 0 ? item.VServ : item.VProd;
  r.PISS = item.ISS.PISS;
  r.VISS = AplicarAliquota(r.VBC, r.PISS);
  r.Retido = item.ISS.Retido;
}

}  // namespace tax
