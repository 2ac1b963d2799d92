/*
 * Runs the ICMS steps in a fixed order over one item, asking the virtual hooks where the CSTs
 * differ. The own base and operation ICMS come first, because deferral, relief, FCP and
 * substitution build on them. Substitution starts again from the operation value and deducts the
 * own ICMS that a hook supplies. Optional groups are written when their inputs call for them and
 * otherwise stay as they were in the result.
 */
#include "tax/TCalculoICMSBase.h"

#include "tax/MotorFiscalUtil.h"

namespace tax {

namespace {
bool Positivo(Currency v) { return v.Raw() > 0; }
Currency NaoNegativo(Currency v) { return v.Raw() < 0 ? Currency{} : v; }
}  // namespace

// Without overrides an item is charged own ICMS on the full base, with no substitution, deferral
// or Simples credit.
bool TCalculoICMSBase::DestacaICMS(const TItemFiscal&) const { return true; }
bool TCalculoICMSBase::TemST(const TItemFiscal&) const { return false; }
Currency TCalculoICMSBase::AjustarBase(Currency Base, const TItemFiscal&) const { return Base; }
Currency TCalculoICMSBase::PercentualDiferimento(const TItemFiscal&) const { return {}; }
Currency TCalculoICMSBase::PercentualCreditoSN(const TItemFiscal&) const { return {}; }
Currency TCalculoICMSBase::ICMSProprioParaST(const TItemFiscal&, Currency ICMSOp, Currency) const { return ICMSOp; }

Currency TCalculoICMSBase::ValorOperacao(const TItemFiscal& Item) {
  Currency v = Item.VProd + Item.VSeg + Item.VOutro - Item.VDesc;
  if (Item.FreteCompoeBase) v += Item.VFrete;
  return NaoNegativo(v);
}

Currency TCalculoICMSBase::AliquotaParaST(const TItemFiscal& Item) {
  return Positivo(Item.ST.PICMSST) ? Item.ST.PICMSST : Item.ICMS.PICMS;
}

Currency TCalculoICMSBase::MVAAjustada(const TItemFiscal& Item) {
  const Currency mva = Item.ST.PMVA;
  const Currency inter = Item.ICMS.PICMSInterestadual;
  const Currency st = AliquotaParaST(Item);
  // An ST rate of 100% or more would make the divisor below zero or negative, so the margin is
  // then returned unadjusted.
  if (!Positivo(mva) || !Positivo(inter) || !Positivo(st) || st.Raw() >= 100 * Currency::kScale) return mva;
  // ((1 + MVA/100) * (1 - inter/100) / (1 - st/100) - 1) * 100 on raw values, so
  // the double result is already in units of 1/10000.
  const double a = 10000.0 + static_cast<double>(mva.Raw()) / 100.0;
  // With a margin of 40%, 12% interstate and 18% ST: 14000 * 8800 / 8200 is about 15024.39, and r
  // about 502439, a margin of 50.2439%.
  const double b = 10000.0 - static_cast<double>(inter.Raw()) / 100.0;
  const double c = 10000.0 - static_cast<double>(st.Raw()) / 100.0;
  const double ab = a * b;
  const double q = ab / c;
  const double r = (q - 10000.0) * 100.0;
  return Arredondar4(ConverterRaw(r));
}

void TCalculoICMSBase::CalcularST(const TItemFiscal& Item, Currency B, Currency Proprio, TResultadoFiscal& Res) {
  Currency mva;
  // A fixed or listed price replaces the incoming base altogether. The margin reported in the
  // result stays 0 outside the margin mode.
  switch (Item.ST.ModalidadeBCST) {
    case mbMargemValorAgregado:
      mva = MVAAjustada(Item);
      B = AplicarMargem(B, mva);
      break;
    case mbPauta:
    case mbPrecoTabelado:
      B = Item.ST.VBCSTInformada;
      break;
    case mbValorOperacao:
      break;
  }
  if (Positivo(Item.ST.PReducaoBaseST)) B = ReduzirBase(B, Item.ST.PReducaoBaseST);
  const Currency aliq = AliquotaParaST(Item);
  // An informed amount is taken as it is, without deducting Proprio. Otherwise a base of 1502.44
  // at 18% gives 270.44, and 120 of own ICMS leaves 150.44.
  Currency v =
      Item.Devolucao.UsarVICMSSTInformado ? Item.Devolucao.VICMSSTInformado : AplicarAliquota(B, aliq) - Proprio;
  v = NaoNegativo(v);
  Res.ST.VBC = B;
  Res.ST.PICMSST = aliq;
  Res.ST.PMVA = mva;
  Res.ST.VICMSST = v;
  if (Positivo(Item.ST.PFCPST)) {
    Res.FCP.VBCFCPST = B;
    Res.FCP.PFCPST = Item.ST.PFCPST;
    Res.FCP.VFCPST = AplicarAliquota(B, Item.ST.PFCPST);
  }
}

void TCalculoICMSBase::Calcular(IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  TResultadoFiscal& res = Ctx.Resultado();
  const TFinalidadeOperacao fin = Ctx.Operacao().Finalidade;

  // IPI is read from the result, so it must be calculated before ICMS or the bases below miss it.
  const Currency vIPI = res.IPI.VIPI;
  const Currency vOp = ValorOperacao(item);
  Currency baseOp = vOp;
  if (fin == foConsumoFinal || fin == foAtivoImobilizado) baseOp += vIPI;

  // An informed base bypasses both the IPI addition and the CST's reduction.
  Currency bc = item.ICMS.BaseICMSInformada ? item.ICMS.VBCICMSInformada : AjustarBase(baseOp, item);
  bc = NaoNegativo(bc);

  Currency icmsOp;
  // An informed amount wins even where the CST charges no own ICMS, and the base is then kept.
  if (item.Devolucao.UsarVICMSInformado) {
    icmsOp = item.Devolucao.VICMSInformado;
  } else if (DestacaICMS(item)) {
    icmsOp = AplicarAliquota(bc, item.ICMS.PICMS);
  } else {
    // Clearing the base also switches off the own FCP further down, which needs a positive one.
    bc = Currency{};
    icmsOp = Currency{};
  }
  res.ICMS.VBC = bc;
  res.ICMS.PICMS = item.ICMS.PICMS;
  res.ICMS.VICMSOp = icmsOp;

  const Currency pDif = PercentualDiferimento(item);
  if (!Positivo(pDif)) {
    res.ICMS.VICMS = icmsOp;
  } else {
    res.ICMS.PDif = pDif;
    res.ICMS.VICMSDif = ParcelaPercentual(icmsOp, pDif);
    // Subtracting the rounded deferred part keeps the two parts adding up to VICMSOp exactly.
    res.ICMS.VICMS = icmsOp - res.ICMS.VICMSDif;
  }

  if (item.ICMS.MotivoDesoneracao > 0) {
    // Measured on the operation base, not on a reduced one.
    res.ICMS.MotDeson = item.ICMS.MotivoDesoneracao;
    // On a base of 1000 reduced to 600 at 18%, relief is 180 - 108 = 72. Since VICMS is net of
    // deferral, a deferred part counts as relief too.
    res.ICMS.VICMSDeson = NaoNegativo(AplicarAliquota(baseOp, item.ICMS.PICMS) - res.ICMS.VICMS);
  }

  const Currency pCred = PercentualCreditoSN(item);
  if (Positivo(pCred)) {
    res.ICMS.PCredSN = pCred;
    res.ICMS.VCredSN = AplicarAliquota(vOp, pCred);
  }

  if (item.ICMS.CalculaFCP && Positivo(bc) && Positivo(item.ICMS.PFCP)) {
    res.FCP.VBC = bc;
    res.FCP.PFCP = item.ICMS.PFCP;
    res.FCP.VFCP = AplicarAliquota(bc, item.ICMS.PFCP);
  }

  if (TemST(item)) {
    // IPI enters this base by its own flag, whatever the purpose of the operation did to the own
    // base.
    Currency bst = vOp;
    if (item.ST.IncluiIPInaBaseST) bst += vIPI;
    CalcularST(item, bst, ICMSProprioParaST(item, icmsOp, vOp), res);
  }

  // A retained rate alone does not fill the group; one of these amounts must be nonzero.
  if (item.ST.VICMSSTRet.Raw() != 0 || item.ST.VBCSTRet.Raw() != 0 || item.ST.VICMSSubstituto.Raw() != 0) {
    res.ICMSRet.VBCSTRet = item.ST.VBCSTRet;
    res.ICMSRet.PST = item.ST.PSTRet;
    res.ICMSRet.VICMSSubstituto = item.ST.VICMSSubstituto;
    res.ICMSRet.VICMSSTRet = item.ST.VICMSSTRet;
  }

  if (Positivo(item.ST.PICMSEfet)) {
    Currency e = Positivo(item.ST.VBCEfet) ? item.ST.VBCEfet : vOp;
    if (Positivo(item.ST.PRedBCEfet)) e = ReduzirBase(e, item.ST.PRedBCEfet);
    res.ICMSRet.VBCEfet = e;
    res.ICMSRet.PICMSEfet = item.ST.PICMSEfet;
    res.ICMSRet.VICMSEfet = AplicarAliquota(e, item.ST.PICMSEfet);
  }
}

}  // namespace tax
