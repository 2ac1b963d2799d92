/*
 * Computes the amounts withheld from one item on its service value, or its goods value when there
 * is none. PIS, COFINS and CSLL stand or fall together against the floor, while IRRF is tested
 * alone. Rates are reported even when the amounts drop to zero.
 */
#include "tax/TCalculoRetencoes.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

void TCalculoRetencoes::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  const TItemRetencoes& ret = item.Retencoes;
  Currency b = item.VServ.Raw() > 0 ? item.VServ : item.VProd;
  if (b.Raw() < 0) b = Currency{};

  Currency vp = AplicarAliquota(b, ret.PRetPIS);
  Currency vc = AplicarAliquota(b, ret.PRetCOFINS);
  Currency vl = AplicarAliquota(b, ret.PRetCSLL);
  // Rates 0.65, 3 and 1 on 200 give 1.30 + 6 + 2 = 9.30; with a floor of 10 all three become zero.
  Currency pcc = vp + vc + vl;
  // Amounts at or below the floor are not withheld.
  if (pcc.Raw() > 0 && pcc <= ret.Piso) vp = vc = vl = pcc = Currency{};
  Currency vi = AplicarAliquota(b, ret.PRetIRRF);
  if (vi.Raw() > 0 && vi <= ret.Piso) vi = Currency{};

  TResRetencoes& r = Ctx.Resultado().TribRetido;
  r.VBC = b;
  r.PRetPIS = ret.PRetPIS;
  r.PRetCOFINS = ret.PRetCOFINS;
  r.PRetCSLL = ret.PRetCSLL;
  r.PRetIRRF = ret.PRetIRRF;
  r.VRetPIS = vp;
  r.VRetCOFINS = vc;
  r.VRetCSLL = vl;
  r.VRetIRRF = vi;
  r.VRetPCC = pcc;
  r.VRetTotal = pcc + vi;
}

}  // namespace tax
