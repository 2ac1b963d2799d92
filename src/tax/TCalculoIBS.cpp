/*
 * Fills the state and municipal IBS groups from one common base, or changes nothing when the item
 * has no rules. Single-phase items end with both groups empty.
 */
#include "tax/TCalculoIBS.h"

namespace tax {

void TCalculoIBS::Calcular(IContextoCalculo& Ctx) {
  const auto regras = RegrasIBSCBS(Ctx);
  if (!regras) return;
  const TItemFiscal& item = Ctx.Item();
  const TRegraClassTrib& c = regras->Classe;
  const TRegraCST& k = regras->Cst;
  const TAliquotasRT& aliq = AliquotasVigentes(Ctx);
  TResultadoFiscal& res = Ctx.Resultado();

  if (k.IndIBSCBSMono) {
    CalcularMonofasia(Ctx, item, c, res);
    res.IBSUF = TResImpostoRT{};
    res.IBSMun = TResImpostoRT{};
    return;
  }
  const Currency base = BaseIBSCBS(res, item, k.IndRedBC, c.PRedIBS);
  if (SemAliquota(c.TipoAliquota) && !k.IndDif) {
    res.IBSUF = CalcularImpostoRT(base, Currency{}, Currency{}, false, false);
    res.IBSMun = CalcularImpostoRT(base, Currency{}, Currency{}, false, false);
    return;
  }
  // Both parts take the same IBS reduction and flags and differ in the rate alone.
  res.IBSUF = CalcularImpostoRT(base, aliq.PIBSUF, c.PRedIBS, k.IndRedAliq, k.IndDif);
  res.IBSMun = CalcularImpostoRT(base, aliq.PIBSMun, c.PRedIBS, k.IndRedAliq, k.IndDif);
}

}  // namespace tax
