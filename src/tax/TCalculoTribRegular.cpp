/*
 * Works out what IBS and CBS would be under the item's second classification and stores them apart
 * from the taxes actually due. It needs the first classification to allow this and the second to
 * be filled in; otherwise the result stays untouched. The Seletivo and the taxes inside the price
 * must already be in the result.
 */
#include "tax/TCalculoTribRegular.h"

namespace tax {

Currency TCalculoTribRegular::AliquotaEfetivaReg(const TResImpostoRT& G) {
  if (G.VTrib.Raw() == 0) return {};
  return G.PAliqEfet.Raw() > 0 ? G.PAliqEfet : G.PAliq;
}

void TCalculoTribRegular::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  if (item.Reforma.CClassTrib.empty()) return;
  IProvedorRegrasRT& prov = Provedor(Ctx);
  const TRegraClassTrib& c = Ctx.ClassTribDoItem();
  if (!c.IndTribRegular || item.Reforma.CClassTribReg.empty()) return;
  // Asked of the provider directly, because the context caches only the item's main
  // classification.
  const TRegraClassTrib r = prov.ObterClassTrib(item.Reforma.CClassTribReg);
  const TRegraCST k = prov.ObterCST(r.Cst);
  const TAliquotasRT& aliq = AliquotasVigentes(Ctx);
  TResultadoFiscal& res = Ctx.Resultado();

  // State IBS, municipal IBS and CBS all start from this one base.
  const Currency base = BaseIBSCBS(res, item, k.IndRedBC, r.PRedIBS);
  const TResImpostoRT uf = CalcularImpostoRT(base, aliq.PIBSUF, r.PRedIBS, k.IndRedAliq, k.IndDif);
  const TResImpostoRT mun = CalcularImpostoRT(base, aliq.PIBSMun, r.PRedIBS, k.IndRedAliq, k.IndDif);
  const TResImpostoRT cbs = CalcularImpostoRT(base, aliq.PCBS, r.PRedCBS, k.IndRedAliq, k.IndDif);

  TResTribRegular& t = res.TribRegular;
  t.Aplicavel = true;
  t.CstReg = r.Cst;
  t.CClassTribReg = item.Reforma.CClassTribReg;
  t.PAliqEfetRegIBSUF = AliquotaEfetivaReg(uf);
  t.VTribRegIBSUF = uf.VTrib;
  t.PAliqEfetRegIBSMun = AliquotaEfetivaReg(mun);
  t.VTribRegIBSMun = mun.VTrib;
  t.PAliqEfetRegCBS = AliquotaEfetivaReg(cbs);
  t.VTribRegCBS = cbs.VTrib;
}

}  // namespace tax
