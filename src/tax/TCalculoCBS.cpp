/*
 * Fills the CBS group from the rules found for the item, and changes nothing when there are none.
 * A single-phase item ends with an empty CBS group.
 */
#include "tax/TCalculoCBS.h"

namespace tax {

void TCalculoCBS::Calcular(IContextoCalculo& Ctx) {
  const auto regras = RegrasIBSCBS(Ctx);
  if (!regras) return;
  const TItemFiscal& item = Ctx.Item();
  const TRegraClassTrib& c = regras->Classe;
  const TRegraCST& k = regras->Cst;
  const TAliquotasRT& aliq = AliquotasVigentes(Ctx);
  TResultadoFiscal& res = Ctx.Resultado();

  if (k.IndIBSCBSMono) {
    CalcularMonofasia(Ctx, item, c, res);
    res.CBS = TResImpostoRT{};
    return;
  }
  const Currency base = BaseIBSCBS(res, item, k.IndRedBC, c.PRedIBS);
  // A class without a rate still takes the full path below when its CST flags deferral.
  if (SemAliquota(c.TipoAliquota) && !k.IndDif) {
    res.CBS = CalcularImpostoRT(base, Currency{}, Currency{}, false, false);
    return;
  }
  res.CBS = CalcularImpostoRT(base, aliq.PCBS, c.PRedCBS, k.IndRedAliq, k.IndDif);
}

}  // namespace tax
