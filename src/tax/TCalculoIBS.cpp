#include "tax/TCalculoIBS.h"

namespace tax {

void TCalculoIBS::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  if (item.Reforma.CClassTrib.empty()) return;
  IProvedorRegrasRT& prov = Provedor(Ctx);
  const TRegraClassTrib c = prov.ObterClassTrib(item.Reforma.CClassTrib);
  const TRegraCST k = prov.ObterCST(c.Cst);
  if (!k.IndIBSCBS && !k.IndIBSCBSMono) return;
  const TAliquotasRT aliq = AliquotasVigentes(Ctx);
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
  res.IBSUF = CalcularImpostoRT(base, aliq.PIBSUF, c.PRedIBS, k.IndRedAliq, k.IndDif);
  res.IBSMun = CalcularImpostoRT(base, aliq.PIBSMun, c.PRedIBS, k.IndRedAliq, k.IndDif);
}

}  // namespace tax
