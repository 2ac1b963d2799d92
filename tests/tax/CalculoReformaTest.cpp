/*
 * Checks the IBS, CBS and Imposto Seletivo results against an in-memory rule provider. The fixture
 * loads CST rows and classification rows; a test picks a classification code through Calcular, the
 * classification leads to its CST, and the flags of both decide which result groups are filled.
 * The provider is shared with the engine, so a test can change its rates between runs and read
 * back which place and date it was last asked for. The single steps, such as base, effective rate
 * and deferred amount, are also called directly.
 */
#include <gtest/gtest.h>

#include "ProvedorRegrasMemoria.h"
#include "tax/TCalculoRTBase.h"
#include "tax/TCalculoTribRegular.h"
#include "tax/TMotorFiscal.h"

namespace tax {
namespace {

using teste::C;

// IndIBSCBS is switched on before the callback runs, so that a row can switch it off again. The
// callback is a plain function pointer, so a lambda passed here cannot capture anything.
TRegraCST Cst(const char* cst, void (*flags)(TRegraCST&)) {
  TRegraCST r;
  r.Cst = cst;
  r.IndIBSCBS = true;
  flags(r);
  return r;
}

TRegraClassTrib Classe(const char* cod, const char* cst, const char* pRedIBS = "0", const char* pRedCBS = "0") {
  TRegraClassTrib r;
  r.CClassTrib = cod;
  r.Cst = cst;
  r.PRedIBS = C(pRedIBS);
  r.PRedCBS = C(pRedCBS);
  return r;
}

// A recipient in a state with the 2026 test rates (IBS 0.1%, CBS 0.9%) and the
// classifications the cases need.
class CalculoReforma : public ::testing::Test {
 protected:
  void SetUp() override {
    prov = std::make_shared<teste::ProvedorRegrasMemoria>();
    prov->AdicionarCST(Cst("000", [](TRegraCST&) {}));
    prov->AdicionarCST(Cst("200", [](TRegraCST& r) { r.IndRedBC = r.IndRedAliq = true; }));
    prov->AdicionarCST(Cst("510", [](TRegraCST& r) { r.IndDif = true; }));
    prov->AdicionarCST(Cst("515", [](TRegraCST& r) { r.IndDif = r.IndRedAliq = true; }));
    prov->AdicionarCST(Cst("410", [](TRegraCST&) {}));
    prov->AdicionarCST(Cst("620", [](TRegraCST& r) {
      r.IndIBSCBS = false;
      r.IndIBSCBSMono = true;
    }));
    prov->AdicionarCST(Cst("999", [](TRegraCST& r) { r.IndIBSCBS = false; }));
    prov->AdicionarClasse(Classe("000001", "000"));
    prov->AdicionarClasse(Classe("200001", "200", "60", "40"));
    prov->AdicionarClasse(Classe("510001", "510"));
    prov->AdicionarClasse(Classe("515001", "515", "100", "100"));
    prov->AdicionarClasse(Classe("999001", "999"));
    TRegraClassTrib semAliq = Classe("410001", "410");
    semAliq.TipoAliquota = "Sem Al\xC3\xADquota";
    prov->AdicionarClasse(semAliq);
    semAliq.CClassTrib = "410002";
    semAliq.TipoAliquota = "3 - sem incidencia";
    prov->AdicionarClasse(semAliq);
    // Its text says there is no rate, but its CST 510 defers; the Deferral test shows which of the
    // two wins.
    TRegraClassTrib difSemAliq = Classe("510002", "510");
    difSemAliq.TipoAliquota = "Sem Aliquota";
    prov->AdicionarClasse(difSemAliq);
    TRegraClassTrib mono = Classe("620001", "620");
    mono.MonofasiaPadrao = true;
    prov->AdicionarClasse(mono);
    mono.CClassTrib = "620002";
    mono.MonofasiaPadrao = false;
    mono.MonofasiaRetidaAnt = mono.MonofasiaSujeitaRetencao = true;
    prov->AdicionarClasse(mono);
    TRegraClassTrib regular = Classe("000002", "000");
    regular.IndTribRegular = true;
    prov->AdicionarClasse(regular);

    item.VProd = C("1000");
    // With no other tax in the run nothing comes off the base of 1000; a test that needs more
    // replaces this set.
    op.Tributos = {tiIBSCBS};
  }
  std::unique_ptr<TResultadoFiscal> Calcular(const char* cclass) {
    item.Reforma.CClassTrib = cclass;
    return TMotorFiscal::Executar(item, emit, dest, op, prov);
  }

  std::shared_ptr<teste::ProvedorRegrasMemoria> prov;
  TItemFiscal item;
  TPerfilFiscal emit, dest;
  TOperacaoFiscal op;
};

// 1000 x 0.1% = 1 and 1000 x 0.9% = 9. The municipal share has a base even though its rate is 0.
// An effective rate of 0 here means that no reduction applies, not that the item is free of tax.
TEST_F(CalculoReforma, FullRatesWithoutReduction) {
  auto r = Calcular("000001");
  EXPECT_EQ(r->IBSUF.VBC, C("1000"));
  EXPECT_EQ(r->IBSUF.PAliq, C("0.1"));
  EXPECT_EQ(r->IBSUF.VTrib, C("1"));
  EXPECT_EQ(r->IBSMun.VBC, C("1000"));
  EXPECT_EQ(r->IBSMun.VTrib, C("0"));
  EXPECT_EQ(r->CBS.PAliq, C("0.9"));
  EXPECT_EQ(r->CBS.VTrib, C("9"));
  for (const TResImpostoRT* g : {&r->IBSUF, &r->IBSMun, &r->CBS}) {
    EXPECT_EQ(g->PAliqEfet, C("0"));
    EXPECT_EQ(g->PRedAliq, C("0"));
    EXPECT_EQ(g->PDif, C("0"));
  }
  EXPECT_FALSE(r->IBSCBSMono.Aplicavel);
  EXPECT_FALSE(r->TribRegular.Aplicavel);
}

// The base falls by 60% to 400 and the rates are reduced as well: 0.1 x 40% = 0.04 gives 0.16 of
// IBS, and 0.9 x 60% = 0.54 gives 2.16 of CBS.
TEST_F(CalculoReforma, ReducedBaseAndRatesShareTheIbsBaseReduction) {
  auto r = Calcular("200001");
  EXPECT_EQ(r->IBSUF.VBC, C("400"));
  EXPECT_EQ(r->IBSMun.VBC, C("400"));
  EXPECT_EQ(r->CBS.VBC, C("400"));  // reduced by the IBS 60%, not the CBS 40%
  EXPECT_EQ(r->IBSUF.PRedAliq, C("60"));
  EXPECT_EQ(r->IBSUF.PAliqEfet, C("0.04"));
  EXPECT_EQ(r->IBSUF.VTrib, C("0.16"));
  EXPECT_EQ(r->CBS.PRedAliq, C("40"));
  EXPECT_EQ(r->CBS.PAliqEfet, C("0.54"));
  EXPECT_EQ(r->CBS.VTrib, C("2.16"));
}

// All of the tax is deferred: 1000 x 0.1% = 1 moves to VDif and leaves 0 in VTrib.
TEST_F(CalculoReforma, Deferral) {
  auto r = Calcular("510001");
  EXPECT_EQ(r->IBSUF.PDif, C("100"));
  EXPECT_EQ(r->IBSUF.VDif, C("1"));
  EXPECT_EQ(r->IBSUF.VTrib, C("0"));
  EXPECT_EQ(r->CBS.VDif, C("9"));
  EXPECT_EQ(r->CBS.VTrib, C("0"));

  // A rate reduced to nothing still defers the tax at the full rate.
  r = Calcular("515001");
  // The reduced tax is 0 and the deferred amount is 1, yet VTrib stays at 0 and does not become
  // -1.
  EXPECT_EQ(r->IBSUF.PAliqEfet, C("0"));
  EXPECT_EQ(r->IBSUF.VDif, C("1"));
  EXPECT_EQ(r->IBSUF.VTrib, C("0"));
  EXPECT_EQ(r->CBS.VDif, C("9"));
  EXPECT_EQ(r->CBS.VTrib, C("0"));

  // Without a rate but with deferral the tax is computed normally.
  r = Calcular("510002");
  EXPECT_EQ(r->IBSUF.PAliq, C("0.1"));
  EXPECT_EQ(r->IBSUF.VDif, C("1"));
}

// Whole groups are compared, so a rate, reduction or amount that slips in beside the base fails
// the test.
TEST_F(CalculoReforma, ClassificationWithoutRateShowsOnlyTheBase) {
  for (const char* c : {"410001", "410002"}) {
    auto r = Calcular(c);
    for (const TResImpostoRT* g : {&r->IBSUF, &r->IBSMun, &r->CBS}) {
      TResImpostoRT soBase;
      soBase.VBC = C("1000");
      EXPECT_EQ(*g, soBase) << c;
    }
  }
}

// There is no rate when the trimmed text starts with 3 or is exactly the phrase, with or without
// the accent. Hence "13" and the plural do not match. The accented letter is written as UTF-8
// bytes, which do not depend on the encoding of the source.
TEST(RegrasReforma, SemAliquota) {
  struct Caso {
    const char* texto;
    bool sem;
  };
  const Caso casos[] = {
      {"3", true},
      {"  3 - qualquer", true},
      {"Sem Aliquota", true},
      {"SEM ALIQUOTA", true},
      {" sem aliquota ", true},
      {"sem al\xC3\xADquota", true},
      {"SEM AL\xC3\x8DQUOTA", false},  // only ASCII letters fold
      {"", false},
      {"Padrao", false},
      {"Sem Aliquotas", false},
      {"13", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(TCalculoRTBase::SemAliquota(c.texto), c.sem) << "[" << c.texto << "]";
}

// The third argument of ValorTributo is the deferred amount to subtract: 9 - 4 = 5, while 1 - 5 is
// raised to 0. A reduction of 150% would make the rate negative and is floored too.
TEST(RegrasReforma, SmallSteps) {
  EXPECT_EQ(TCalculoRTBase::AliquotaEfetiva(C("0.1"), C("150")), C("0"));  // floored
  EXPECT_EQ(TCalculoRTBase::AliquotaEfetiva(C("0.9"), C("40")), C("0.54"));
  EXPECT_EQ(TCalculoRTBase::ValorTributo(C("1000"), C("0.1"), C("5")), C("0"));
  EXPECT_EQ(TCalculoRTBase::ValorTributo(C("1000"), C("0.9"), C("4")), C("5"));
  EXPECT_EQ(TCalculoRTBase::ValorTributo(C("1234.56"), C("0.9"), C("0")), C("11.11"));  // 11.11104
  EXPECT_EQ(TCalculoRTBase::ValorDiferido(C("1000"), C("0.9"), C("50")), C("4.5"));
  EXPECT_EQ(TCalculoRTBase::ValorDiferido(C("1000.5"), C("0.1"), C("50")), C("0.5"));  // 0.50025

  // The reduced rate wins if there is one; otherwise the full rate is shown, but only when there
  // is tax.
  TResImpostoRT g;
  EXPECT_EQ(TCalculoTribRegular::AliquotaEfetivaReg(g), C("0"));
  g.PAliq = C("0.9");
  EXPECT_EQ(TCalculoTribRegular::AliquotaEfetivaReg(g), C("0"));  // no tax, no rate shown
  g.VTrib = C("9");
  EXPECT_EQ(TCalculoTribRegular::AliquotaEfetivaReg(g), C("0.9"));
  g.PAliqEfet = C("0.54");
  EXPECT_EQ(TCalculoTribRegular::AliquotaEfetivaReg(g), C("0.54"));
}

// The item adds up to 1000 + 100 + 50 + 10 + 5 + 20 - 35 = 1150. The taxes set to 1 through 7 are
// taken off, 28 in total, which leaves 1122. Those set to 100 would show at once if one were
// subtracted.
TEST(RegrasReforma, BaseRT) {
  TItemFiscal item;
  item.VProd = C("1000");
  item.VServ = C("100");
  item.VFrete = C("50");
  item.FreteCompoeBase = false;  // freight counts here anyway
  item.VSeg = C("10");
  item.VOutro = C("5");
  item.VII = C("20");
  item.VDesc = C("35");
  TResultadoFiscal res;
  res.PIS.VPIS = C("1");
  res.COFINS.VCOFINS = C("2");
  res.ICMS.VICMS = C("3");
  res.DIFAL.VICMSUFDest = C("4");
  res.FCP.VFCP = C("5");
  res.DIFAL.VFCPUFDest = C("6");
  res.ISS.VISS = C("7");
  // Not taken off: ST, IPI, DIFAL of the origin, single-phase ICMS.
  res.ST.VICMSST = C("100");
  res.IPI.VIPI = C("100");
  res.DIFAL.VICMSUFRemet = C("100");
  res.ICMSMono.VICMSMono = C("100");
  EXPECT_EQ(TCalculoRTBase::BaseRT(res, item), C("1122"));

  // The Imposto Seletivo is added on top. Without base reduction the four decimals are kept; with
  // it the result is rounded to cents, even at 0%. At 50% the 561.00245 becomes 561.
  res.Seletivo.VIS = C("0.0049");
  EXPECT_EQ(TCalculoRTBase::BaseIBSCBS(res, item, false, C("0")), C("1122.0049"));
  EXPECT_EQ(TCalculoRTBase::BaseIBSCBS(res, item, true, C("0")), C("1122"));
  EXPECT_EQ(TCalculoRTBase::BaseIBSCBS(res, item, true, C("50")), C("561"));

  item.VDesc = C("5000");
  EXPECT_EQ(TCalculoRTBase::BaseRT(res, item), C("0"));
}

// The tax follows the quantity, not the value of 1000: 100 x 0.1234 = 12.34 and 100 x 0.5 = 50.
// The ordinary groups must stay empty. Deferring half of the IBS then takes 6.17 off its total and
// leaves CBS alone.
TEST_F(CalculoReforma, SinglePhase) {
  item.Reforma.QBCMono = C("100");
  item.Reforma.AdRemIBS = C("0.1234");
  item.Reforma.AdRemCBS = C("0.5");
  auto r = Calcular("620001");
  EXPECT_TRUE(r->IBSCBSMono.Aplicavel);
  EXPECT_EQ(r->IBSCBSMono.Padrao.QBCMono, C("100"));
  EXPECT_EQ(r->IBSCBSMono.Padrao.AdRemIBS, C("0.1234"));
  EXPECT_EQ(r->IBSCBSMono.Padrao.VIBSMono, C("12.34"));
  EXPECT_EQ(r->IBSCBSMono.Padrao.VCBSMono, C("50"));
  EXPECT_EQ(r->IBSCBSMono.VTotIBSMonoItem, C("12.34"));
  EXPECT_EQ(r->IBSCBSMono.VTotCBSMonoItem, C("50"));
  EXPECT_EQ(r->IBSCBSMono.Ret, TResIBSCBSMonoGrupo{});
  EXPECT_EQ(r->IBSCBSMono.Reten, TResIBSCBSMonoGrupo{});
  EXPECT_EQ(r->IBSUF, TResImpostoRT{});
  EXPECT_EQ(r->IBSMun, TResImpostoRT{});
  EXPECT_EQ(r->CBS, TResImpostoRT{});

  item.Reforma.PDifIBSMono = C("50");
  r = Calcular("620001");
  EXPECT_EQ(r->IBSCBSMono.Dif.PDifIBS, C("50"));
  EXPECT_EQ(r->IBSCBSMono.Dif.VIBSMonoDif, C("6.17"));
  EXPECT_EQ(r->IBSCBSMono.Dif.PDifCBS, C("0"));
  EXPECT_EQ(r->IBSCBSMono.Dif.VCBSMonoDif, C("0"));
  EXPECT_EQ(r->IBSCBSMono.VTotIBSMonoItem, C("6.17"));
  EXPECT_EQ(r->IBSCBSMono.VTotCBSMonoItem, C("50"));

  // Not the standard group: its values still count in the totals.
  item.Reforma.PDifIBSMono = C("0");
  r = Calcular("620002");
  EXPECT_EQ(r->IBSCBSMono.Padrao, TResIBSCBSMonoGrupo{});
  // The amounts are left at their default, so the equality below demands that both groups show
  // quantity and rates but no tax of their own.
  TResIBSCBSMonoGrupo quantidades;
  quantidades.QBCMono = C("100");
  quantidades.AdRemIBS = C("0.1234");
  quantidades.AdRemCBS = C("0.5");
  EXPECT_EQ(r->IBSCBSMono.Ret, quantidades);
  EXPECT_EQ(r->IBSCBSMono.Reten, quantidades);
  EXPECT_EQ(r->IBSCBSMono.VTotIBSMonoItem, C("12.34"));
}

// Two calculations run side by side: the item is taxed by 000002 at the full rate, while
// TribRegular shows what 200001 would give, 400 x 0.04% = 0.16. CstReg is found through the second
// classification.
TEST_F(CalculoReforma, RegularRegime) {
  item.Reforma.CClassTribReg = "200001";
  auto r = Calcular("000002");
  EXPECT_EQ(r->IBSUF.VTrib, C("1"));  // the item's own classification
  EXPECT_TRUE(r->TribRegular.Aplicavel);
  EXPECT_EQ(r->TribRegular.CstReg, "200");
  EXPECT_EQ(r->TribRegular.CClassTribReg, "200001");
  EXPECT_EQ(r->TribRegular.PAliqEfetRegIBSUF, C("0.04"));
  EXPECT_EQ(r->TribRegular.VTribRegIBSUF, C("0.16"));
  EXPECT_EQ(r->TribRegular.PAliqEfetRegIBSMun, C("0"));
  EXPECT_EQ(r->TribRegular.VTribRegIBSMun, C("0"));
  EXPECT_EQ(r->TribRegular.PAliqEfetRegCBS, C("0.54"));
  EXPECT_EQ(r->TribRegular.VTribRegCBS, C("2.16"));

  item.Reforma.CClassTribReg = "000001";  // no reduction: the full rate is shown
  r = Calcular("000002");
  EXPECT_EQ(r->TribRegular.PAliqEfetRegIBSUF, C("0.1"));
  EXPECT_EQ(r->TribRegular.VTribRegIBSUF, C("1"));
  EXPECT_EQ(r->TribRegular.PAliqEfetRegCBS, C("0.9"));
  EXPECT_EQ(r->TribRegular.VTribRegCBS, C("9"));

  // The group needs both the flag on the item's classification and a second classification code;
  // each call here lacks one of them.
  EXPECT_EQ(Calcular("000001")->TribRegular, TResTribRegular{});  // classification does not ask for it
  item.Reforma.CClassTribReg = "";
  EXPECT_EQ(Calcular("000002")->TribRegular, TResTribRegular{});
}

// 10% of 1000 is 100, so IBS and CBS are computed on 1100: 0.1% is 1.10 and 0.9% is 9.90.
TEST_F(CalculoReforma, ImpostoSeletivo) {
  op.Tributos = {tiIS, tiIBSCBS};
  prov->aliquotas.PIS = C("10");
  auto r = Calcular("000001");
  EXPECT_EQ(r->Seletivo.VBC, C("1000"));
  EXPECT_EQ(r->Seletivo.PIS, C("10"));
  EXPECT_EQ(r->Seletivo.VIS, C("100"));
  EXPECT_EQ(r->IBSUF.VBC, C("1100"));  // the Imposto Seletivo enters the IBS/CBS base
  EXPECT_EQ(r->IBSUF.VTrib, C("1.1"));
  EXPECT_EQ(r->CBS.VTrib, C("9.9"));

  // A classification the tables do not know: no IBS/CBS, the Imposto Seletivo still applies.
  r = Calcular("777777");
  EXPECT_EQ(r->Seletivo.VIS, C("100"));
  EXPECT_EQ(r->IBSUF, TResImpostoRT{});
  EXPECT_EQ(r->CBS, TResImpostoRT{});

  // No code at all also stops the Imposto Seletivo, unlike an unknown code.
  EXPECT_EQ(Calcular("")->Seletivo, TResIS{});

  prov->aliquotas.PIS = C("0");
  r = Calcular("000001");
  EXPECT_EQ(r->Seletivo, TResIS{});
  EXPECT_EQ(r->IBSUF.VBC, C("1000"));
}

TEST_F(CalculoReforma, CstWithoutIbsCbs) {
  auto r = Calcular("999001");
  EXPECT_EQ(*r, TResultadoFiscal{});
}

// The two parties are in different states, so a lookup by the issuer would show up as SP and miss
// the rates stored for RJ. The date must arrive with its time of day.
TEST_F(CalculoReforma, RatesOfTheRecipientOnTheEmissionDate) {
  dest.UF = "RJ";
  dest.CodMunicipio = "3304557";
  emit.UF = "SP";
  op.DataEmissao = vx::TDateTime::Encode(2026, 3, 10, 14, 30);
  TAliquotasRT rj;
  rj.PIBSUF = C("0.2");
  rj.PIBSMun = C("0.05");
  rj.PCBS = C("0.8");
  prov->aliquotasPorUF["RJ"] = rj;
  auto r = Calcular("000001");
  EXPECT_EQ(prov->ultimaUF, "RJ");
  EXPECT_EQ(prov->ultimoMun, "3304557");
  EXPECT_EQ(prov->ultimaData, op.DataEmissao);
  EXPECT_EQ(r->IBSUF.VTrib, C("2"));
  EXPECT_EQ(r->IBSMun.VTrib, C("0.5"));
  EXPECT_EQ(r->CBS.VTrib, C("8"));
}

// 1000 less 180 of ICMS is 820. No flag on the item is needed for this, unlike AbaterICMS for PIS
// and COFINS.
TEST_F(CalculoReforma, BaseTakesOutTheIcmsOfTheSameRun) {
  item.ICMS.CstCsosn = "00";
  item.ICMS.PICMS = C("18");
  op.Tributos = {tiICMS, tiIBSCBS};
  auto r = Calcular("000001");
  EXPECT_EQ(r->IBSUF.VBC, C("820"));
  EXPECT_EQ(r->IBSUF.VTrib, C("0.82"));
  EXPECT_EQ(r->CBS.VTrib, C("7.38"));
}

}  // namespace
}  // namespace tax
