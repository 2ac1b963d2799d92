#include "tax/TCalculoCBS.h"

namespace tax {

void TCalculoCBS::Calcular(IContextoCalculo& Ctx) {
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
    res.CBS = TResImpostoRT{};
    return;
  }
  const Currency base = BaseIBSCBS(res, item, k.IndRedBC, c.PRedIBS);
  if (SemAliquota(c.TipoAliquota) && !k.IndDif) {
    res.CBS = CalcularImpostoRT(base, Currency{}, Currency{}, false, false);
    return;
  }
  res.CBS = CalcularImpostoRT(base, aliq.PCBS, c.PRedCBS, k.IndRedAliq, k.IndDif);
}

}  // namespace tax
