/*
 * Computes the item's IPI per unit or by percentage and writes it to the shared result. In
 * percentage mode the CST picks base with tax, base alone (51) or neither.
 */
#include "tax/TCalculoIPI.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

bool TCalculoIPI::IPITributado(const std::string& Cst) {
  const std::string c = Aparar(Cst);
  return c.empty() || c == "00" || c == "49" || c == "50" || c == "99";
}

bool TCalculoIPI::IPIComBase(const std::string& Cst) { return IPITributado(Cst) || Aparar(Cst) == "51"; }

void TCalculoIPI::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  TResIPI& r = Ctx.Resultado().IPI;
  if (item.IPI.Modo == miPorUnidade) {
    r.VBC = Currency{};
    r.PIPI = Currency{};
    r.QUnid = item.Quantidade;
    r.VUnid = item.IPI.VPorUnidade;
    // A CST that charges nothing zeroes only the tax; quantity and unit value stay in the result.
    r.VIPI = IPITributado(item.IPI.Cst) ? QuantidadeVezesUnitario(item.Quantidade, item.IPI.VPorUnidade) : Currency{};
    return;
  }
  Currency b;
  if (IPIComBase(item.IPI.Cst)) {
    // Goods 100, insurance 5, other costs 5 and discount 10 give 100; freight of 20 makes it 120
    // only when FreteCompoeBase is set.
    b = item.VProd + item.VSeg + item.VOutro - item.VDesc;
    if (item.FreteCompoeBase) b += item.VFrete;
    if (b.Raw() < 0) b = Currency{};
    if (item.IPI.PReducao.Raw() > 0) b = ReduzirBase(b, item.IPI.PReducao);
  }
  r.VBC = b;
  if (IPITributado(item.IPI.Cst)) {
    r.PIPI = item.IPI.PIPI;
    r.VIPI = AplicarAliquota(b, item.IPI.PIPI);
  } else {
    r.PIPI = Currency{};
    r.VIPI = Currency{};
  }
}

}  // namespace tax
