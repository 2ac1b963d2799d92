/*
 * Holds the arithmetic and rule lookups that the reform-tax calculators share. The base is the
 * item's value less taxes already in the result, so those taxes, and the Seletivo for BaseIBSCBS,
 * must be computed first. CalcularImpostoRT then turns base and rate into effective rate, deferred
 * amount and tax, while CalcularMonofasia works from quantities instead. The lookup helpers check
 * for a provider before they touch the context's cached rules.
 */
#include "tax/TCalculoRTBase.h"

#include <string_view>

#include "tax/EMotorFiscal.h"
#include "tax/MotorFiscalUtil.h"

namespace tax {

Currency TCalculoRTBase::BaseRT(const TResultadoFiscal& Res, const TItemFiscal& Item) {
  // Goods of 1000 with PIS 16.50, COFINS 76 and ICMS 180 give 727.50. A tax not yet computed would
  // still be zero here and leave the base too high.
  const Currency b = Item.VProd + Item.VServ + Item.VFrete + Item.VSeg + Item.VOutro + Item.VII - Item.VDesc -
                     Res.PIS.VPIS - Res.COFINS.VCOFINS - Res.ICMS.VICMS - Res.DIFAL.VICMSUFDest - Res.FCP.VFCP -
                     Res.DIFAL.VFCPUFDest - Res.ISS.VISS;
  return b.Raw() < 0 ? Currency{} : b;
}

Currency TCalculoRTBase::BaseIBSCBS(const TResultadoFiscal& Res, const TItemFiscal& Item, bool Reduzir, Currency PRed) {
  // The Seletivo joins before the reduction, so it is reduced too: (727.50 + 72.50) cut by 60% is
  // 320.
  const Currency soma = BaseRT(Res, Item) + Res.Seletivo.VIS;
  return Reduzir ? ReduzirBase(soma, PRed) : soma;
}

bool TCalculoRTBase::SemAliquota(const std::string& TipoAliquota) {
  // The view borrows the caller's text. The unsigned casts stop UTF-8 bytes, negative where char
  // is signed, from being trimmed as blanks.
  std::string_view t = TipoAliquota;  // Aparar without the copy: read for every reform item
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  if (!t.empty() && t[0] == '3') return true;
  // Folds only A to Z; the two bytes of the accented letter must match exactly. That spelling is
  // one byte longer, so it needs its own comparison.
  auto igualSemCaixa = [&t](std::string_view alvo) {
    if (t.size() != alvo.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
      char a = t[i], b = alvo[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
      if (a != b) return false;
    }
    return true;
  };
  return igualSemCaixa("Sem Aliquota") || igualSemCaixa("Sem Al\xC3\xADquota");
}

Currency TCalculoRTBase::AliquotaEfetiva(Currency Aliq, Currency PRed) {
  const Currency ef = ReduzirAliquota(Aliq, PRed);
  return ef.Raw() < 0 ? Currency{} : ef;
}

Currency TCalculoRTBase::ValorDiferido(Currency Base, Currency Aliq, Currency PDif) {
  const Currency prod = ProdutoMoeda(Base, Aliq);
  // Base 1000 at rate 10 has the product 10000, hence a tax of 100. Working in double leaves
  // rounding to cents for the last step.
  const double tributo = static_cast<double>(prod.Raw()) / 100.0;
  const double vezes = tributo * static_cast<double>(PDif.Raw());
  return Arredondar(ConverterRaw(vezes / 1000000.0), 2);
}

Currency TCalculoRTBase::ValorTributo(Currency Base, Currency Aliq, Currency VDif) {
  const Currency prod = ProdutoMoeda(Base, Aliq);
  const double tributo = static_cast<double>(prod.Raw()) / 100.0;
  Currency n = ConverterRaw(tributo - static_cast<double>(VDif.Raw()));
  // The deferred part is already rounded and may exceed the unrounded tax: 33.336 less 33.34 is
  // -0.004, which must become zero.
  if (n.Raw() < 0) n = Currency{};
  return Arredondar(n, 2);
}

TResImpostoRT TCalculoRTBase::CalcularImpostoRT(Currency Base, Currency Aliq, Currency PRed, bool Reduzir,
                                                bool Diferir) {
  TResImpostoRT g;
  g.VBC = Base;
  g.PAliq = Aliq;
  Currency ef;
  if (Reduzir) {
    ef = AliquotaEfetiva(Aliq, PRed);
    g.PRedAliq = PRed;
    g.PAliqEfet = ef;
  }
  Currency vDif;
  if (Diferir) {
    const Currency cem = Currency::FromRaw(100 * Currency::kScale);
    g.PDif = cem;
    // Without a reduction ef is still zero, so the nominal rate applies. Base 1000 at 10% cut by
    // 60% defers 40 and leaves a tax of 0.
    g.VDif = ValorDiferido(Base, ef.Raw() > 0 ? ef : Aliq, cem);
    vDif = g.VDif;
  }
  // Tests the flag rather than ef, so a full reduction gives no tax instead of falling back to the
  // nominal rate.
  g.VTrib = ValorTributo(Base, Reduzir ? ef : Aliq, vDif);
  return g;
}

void TCalculoRTBase::CalcularMonofasia(const IContextoCalculo&, const TItemFiscal& Item, const TRegraClassTrib& Regra,
                                       TResultadoFiscal& Res) {
  const TItemReforma& rf = Item.Reforma;
  TResIBSCBSMono g;
  g.Aplicavel = true;
  const Currency vIBS = QuantidadeVezesUnitario(rf.QBCMono, rf.AdRemIBS);
  const Currency vCBS = QuantidadeVezesUnitario(rf.QBCMono, rf.AdRemCBS);
  if (Regra.MonofasiaPadrao) {
    g.Padrao.QBCMono = rf.QBCMono;
    g.Padrao.AdRemIBS = rf.AdRemIBS;
    g.Padrao.AdRemCBS = rf.AdRemCBS;
    g.Padrao.VIBSMono = vIBS;
    g.Padrao.VCBSMono = vCBS;
  }
  // One positive percentage is enough to fill the group for both taxes; the other side then
  // carries its own percentage, possibly zero.
  if (rf.PDifIBSMono.Raw() > 0 || rf.PDifCBSMono.Raw() > 0) {
    g.Dif.PDifIBS = rf.PDifIBSMono;
    g.Dif.VIBSMonoDif = ParcelaPercentual(vIBS, rf.PDifIBSMono);
    g.Dif.PDifCBS = rf.PDifCBSMono;
    g.Dif.VCBSMonoDif = ParcelaPercentual(vCBS, rf.PDifCBSMono);
  }
  if (Regra.MonofasiaRetidaAnt) {
    g.Ret.QBCMono = rf.QBCMono;
    g.Ret.AdRemIBS = rf.AdRemIBS;
    g.Ret.AdRemCBS = rf.AdRemCBS;
  }
  if (Regra.MonofasiaSujeitaRetencao) {
    g.Reten.QBCMono = rf.QBCMono;
    g.Reten.AdRemIBS = rf.AdRemIBS;
    g.Reten.AdRemCBS = rf.AdRemCBS;
  }
  // The item's own values count even when the standard group is not shown.
  g.VTotIBSMonoItem = Arredondar(vIBS + g.Reten.VIBSMono - g.Dif.VIBSMonoDif, 2);
  // With 1000 units at 0.10 and 20% deferred, 100 less 20 leaves 80.
  g.VTotCBSMonoItem = Arredondar(vCBS + g.Reten.VCBSMono - g.Dif.VCBSMonoDif, 2);
  Res.IBSCBSMono = g;
}

IProvedorRegrasRT& TCalculoRTBase::Provedor(const IContextoCalculo& Ctx) {
  IProvedorRegrasRT* p = Ctx.ProvedorRT();
  if (p == nullptr)
    throw EMotorFiscal("reform taxes requested for classification \"" + Ctx.Item().Reforma.CClassTrib +
                       "\" without a reform-rule provider");
  return *p;
}

// Provedor is called just for its exception: TContextoCalculo dereferences its provider pointer
// without testing it.
const TAliquotasRT& TCalculoRTBase::AliquotasVigentes(const IContextoCalculo& Ctx) {
  (void)Provedor(Ctx);
  return Ctx.AliquotasDoItem();
}

std::optional<TCalculoRTBase::TRegrasIBSCBS> TCalculoRTBase::RegrasIBSCBS(const IContextoCalculo& Ctx) {
  const TItemFiscal& item = Ctx.Item();
  // Tested before the provider, so an unclassified item can be calculated without one.
  if (item.Reforma.CClassTrib.empty()) return std::nullopt;
  (void)Provedor(Ctx);
  const TRegraClassTrib& classe = Ctx.ClassTribDoItem();
  const TRegraCST& cst = Ctx.CSTDaClassTribDoItem();
  if (!cst.IndIBSCBS && !cst.IndIBSCBSMono) return std::nullopt;
  // The pair holds references into the context's cache and must not outlive the context.
  return TRegrasIBSCBS{classe, cst};
}

}  // namespace tax
