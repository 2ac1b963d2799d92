/*
 * Computes PIS and COFINS from one common base, each with its own CST and rate. The CST is turned
 * into a number, which decides separately whether a base is shown and whether the amount is a tax,
 * a credit or nothing. Calcular reads the ICMS amount from the shared result, so ICMS must already
 * be there.
 */
#include "tax/TCalculoPISCOFINS.h"

#include <cstdint>
#include <limits>

#include "tax/MotorFiscalUtil.h"

namespace tax {

int TCalculoPISCOFINS::CstNumero(const std::string& Cst) {
  const std::string c = Aparar(Cst);
  if (c.empty()) return -1;
  // Leading zeros do not count: "0000000001" is 1. Only a value past int is no number.
  int64_t n = 0;
  for (char ch : c) {
    if (ch < '0' || ch > '9') return -1;
    n = n * 10 + (ch - '0');
    // Checking after each digit keeps n far below the int64_t limit, however long the text is.
    if (n > std::numeric_limits<int>::max()) return -1;
  }
  return static_cast<int>(n);
}

TCalculoPISCOFINS::TClasseCst TCalculoPISCOFINS::ClasseCstPisCofins(const std::string& Cst) {
  const int n = CstNumero(Cst);
  if (n == 1 || n == 2 || n == 3 || n == 99) return ccDebito;
  if ((n >= 50 && n <= 56) || (n >= 60 && n <= 67)) return ccCredito;
  return ccNenhuma;
}

// Showing a base does not imply an amount: 49 and 98 show one but belong to ccNenhuma, while 3 is
// a debit without a base.
bool TCalculoPISCOFINS::TemBasePisCofins(const std::string& Cst) {
  const int n = CstNumero(Cst);
  return n == 1 || n == 2 || n >= 49;
}

Currency TCalculoPISCOFINS::ValorPisCofins(const std::string& Cst, Currency Base, Currency Aliq, Currency Qtde,
                                           Currency VPorUnidade) {
  if (ClasseCstPisCofins(Cst) == ccNenhuma) return {};
  if (Aparar(Cst) == "03") return QuantidadeVezesUnitario(Qtde, VPorUnidade);
  return AplicarAliquota(Base, Aliq);
}

Currency TCalculoPISCOFINS::CalcularBasePisCofins(const TItemFiscal& Item, Currency VICMS) {
  Currency b;
  // An informed base replaces the whole sum, so the freight and ICMS switches have no effect on
  // it.
  if (Item.PISCOFINS.BaseInformada) {
    b = Item.PISCOFINS.VBCInformada;
  } else {
    b = Item.VProd + Item.VSeg + Item.VOutro - Item.VDesc;
    if (Item.FreteCompoeBase) b += Item.VFrete;
    // Goods 100, discount 10 and counted freight 20 give 110; taking off ICMS of 18 leaves 92.
    if (Item.PISCOFINS.AbaterICMS) b -= VICMS;
  }
  return b.Raw() < 0 ? Currency{} : b;
}

void TCalculoPISCOFINS::AplicarPisCofins(const std::string& Cst, Currency Base, Currency Aliq, Currency Qtde,
                                         Currency VPorUnidade, Currency& VBC, Currency& PAliq, Currency& VTributo,
                                         Currency& VCredito) {
  VBC = TemBasePisCofins(Cst) ? Base : Currency{};
  const Currency v = ValorPisCofins(Cst, Base, Aliq, Qtde, VPorUnidade);
  switch (ClasseCstPisCofins(Cst)) {
    case ccDebito:
      VTributo = v;
      PAliq = Aliq;
      break;
    case ccCredito:
      VCredito = v;
      PAliq = Aliq;
      break;
    // Rate, tax and credit keep what the caller's fields held; only VBC has been written.
    case ccNenhuma:
      break;
  }
}

void TCalculoPISCOFINS::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  TResultadoFiscal& res = Ctx.Resultado();
  const Currency base = CalcularBasePisCofins(item, res.ICMS.VICMS);
  const TItemPISCOFINS& pc = item.PISCOFINS;
  AplicarPisCofins(pc.CstPis, base, pc.PPIS, item.Quantidade, pc.VPisPorUnidade, res.PIS.VBC, res.PIS.PPIS,
                   res.PIS.VPIS, res.PIS.VCredito);
  res.PIS.Cst = pc.CstPis;
  AplicarPisCofins(pc.CstCofins, base, pc.PCOFINS, item.Quantidade, pc.VCofinsPorUnidade, res.COFINS.VBC,
                   res.COFINS.PCOFINS, res.COFINS.VCOFINS, res.COFINS.VCredito);
  res.COFINS.Cst = pc.CstCofins;
}

}  // namespace tax
