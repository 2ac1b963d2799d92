/*
 * Runs up to three independent sections, chosen by the hooks, each multiplying its own quantity by
 * its own amount per unit. Sections that are switched off leave their result fields untouched.
 */
#include "tax/TCalculoICMSMono.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

void TCalculoICMSMono::Calcular(IContextoCalculo& Ctx) {
  const TItemMono& m = Ctx.Item().Mono;
  TResICMSMono& r = Ctx.Resultado().ICMSMono;
  if (TemMonoProprio()) {
    r.QBCMono = m.QBCMonoICMS;
    r.AdRemICMS = m.AdRemICMS;
    r.VICMSMonoOp = QuantidadeVezesUnitario(m.QBCMonoICMS, m.AdRemICMS);
    const Currency pDif = PercentualDiferimento(Ctx.Item());
    if (pDif.Raw() > 0) {
      r.PDif = pDif;
      r.VICMSMonoDif = ParcelaPercentual(r.VICMSMonoOp, pDif);
      // Taken as a difference so that the deferred and due parts add up: 100.00 with 33.33
      // deferred leaves 66.67.
      r.VICMSMono = r.VICMSMonoOp - r.VICMSMonoDif;
    } else {
      r.VICMSMono = r.VICMSMonoOp;
    }
  }
  if (TemMonoRetencao()) {
    r.QBCMonoReten = m.QBCMonoRetenICMS;
    r.AdRemICMSReten = m.AdRemICMSReten;
    r.VICMSMonoReten = QuantidadeVezesUnitario(m.QBCMonoRetenICMS, m.AdRemICMSReten);
  }
  if (TemMonoRetidoAnt()) {
    r.QBCMonoRet = m.QBCMonoRetICMS;
    r.AdRemICMSRet = m.AdRemICMSRet;
    r.VICMSMonoRet = QuantidadeVezesUnitario(m.QBCMonoRetICMS, m.AdRemICMSRet);
  }
}

}  // namespace tax
