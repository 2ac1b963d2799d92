/*
 * Checks the ICMS that the tax engine works out for one sale item: own tax, substitution (ST),
 * FCP, relief, deferral, retained and effective values, Simples Nacional credit and single-phase
 * fuel. The fixture holds the whole input; a test edits its fields, runs the engine through one
 * helper and compares amounts worked out by hand. Edits pile up within a test, so a later step
 * also sees what earlier steps set unless it is overwritten or restored. Many expected cents
 * depend on where rounding happens, so a change to the order of roundings shows up here.
 */
#include <gtest/gtest.h>

#include "ProvedorRegrasMemoria.h"
#include "tax/EMotorFiscal.h"
#include "tax/TMotorFiscal.h"

namespace tax {
namespace {

using teste::C;

// One item on 1000.00 at 18%, ICMS only; each case changes what it needs.
class CalculoICMS : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so nothing leaks between tests. No CST is set
  // here: each test chooses its own code before calculating.
  void SetUp() override {
    item.VProd = C("1000");
    item.ICMS.PICMS = C("18");
    // Only ICMS is asked for; a test that needs IPI has to widen this list as well as fill in the
    // IPI fields.
    op.Tributos = {tiICMS};
  }
  // Runs the engine on the fields as they stand now and hands the caller a new result, so a test
  // may edit the item and call again without touching a result it still holds.
  std::unique_ptr<TResultadoFiscal> Calcular() { return TMotorFiscal::Executar(item, emit, dest, op, nullptr); }

  TItemFiscal item;
  // The recipient keeps its defaults in all tests here; the issuer changes only in the Simples
  // Nacional tests, which set its regime.
  TPerfilFiscal emit, dest;
  TOperacaoFiscal op;
};

TEST_F(CalculoICMS, Cst00) {
  item.ICMS.CstCsosn = "00";
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("1000"));
  EXPECT_EQ(r->ICMS.PICMS, C("18"));
  EXPECT_EQ(r->ICMS.VICMSOp, C("180"));
  EXPECT_EQ(r->ICMS.VICMS, C("180"));
  // Comparing with a default-built result checks all the fields that its equality covers, so a
  // stray ST rate would fail as well as a stray amount.
  EXPECT_EQ(r->ST, TResST{});
}

// The reduced base is 1000 x (1 - 0.3333) = 666.70, and 18% of it is 120.006, rounded to 120.01.
TEST_F(CalculoICMS, Cst20ReducesAndRoundsTheBaseCst00DoesNot) {
  item.ICMS.CstCsosn = "20";
  item.ICMS.PReducaoICMS = C("33.33");
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("666.7"));
  EXPECT_EQ(r->ICMS.VICMS, C("120.01"));

  // With no reduction left, CST 20 still rounds the base to cents (1000.12) while CST 00 keeps all
  // four decimals. The tax is 180.02 either way, from 180.0216 and 180.0222, so only the base
  // tells the two paths apart.
  item.VProd = C("1000.1234");
  item.ICMS.PReducaoICMS = C("0");
  r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("1000.12"));
  EXPECT_EQ(r->ICMS.VICMS, C("180.02"));

  item.ICMS.CstCsosn = "00";
  r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("1000.1234"));
  EXPECT_EQ(r->ICMS.VICMS, C("180.02"));
}

TEST_F(CalculoICMS, AmountsPastTheCurrencyRangeRaiseTheEnginesError) {
  // 1e14 at 18% and 1e13 reduced by 1% do not fit the fixed-point steps: an error,
  // never a wrapped-around tax or a zero base.
  struct Caso {
    const char* cst;
    const char* valor;
    const char* reducao;
  };
  // The amounts themselves are below the roughly 9.22e14 that a 64-bit integer with four decimals
  // can hold, but 1e14 x 18 = 1.8e15 and 1e13 x 99 = 9.9e14 are above it.
  const Caso casos[] = {{"00", "100000000000000", "0"}, {"20", "10000000000000", "1"}};
  for (const Caso& c : casos) {
    item.ICMS.CstCsosn = c.cst;
    item.VProd = C(c.valor);
    item.ICMS.PReducaoICMS = C(c.reducao);
    EXPECT_THROW((void)Calcular(), EMotorFiscal) << c.cst << " on " << c.valor;
  }
}

// The deferred part is rounded first and then subtracted: 33.33% of 180 is 59.994, so 59.99, and
// 180 - 59.99 leaves 120.01.
TEST_F(CalculoICMS, Cst51DefersAShare) {
  item.ICMS.CstCsosn = "51";
  item.ICMS.PDiferimentoICMS = C("33.33");
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("1000"));
  EXPECT_EQ(r->ICMS.VICMSOp, C("180"));
  EXPECT_EQ(r->ICMS.PDif, C("33.33"));
  EXPECT_EQ(r->ICMS.VICMSDif, C("59.99"));
  EXPECT_EQ(r->ICMS.VICMS, C("120.01"));

  item.ICMS.PReducaoICMS = C("33.33");  // reduced base, then the deferral
  // The operation tax is now 18% of 666.70, rounded to 120.01; less the deferred 40.00 that leaves
  // 80.01.
  r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("666.7"));
  EXPECT_EQ(r->ICMS.VICMSOp, C("120.01"));
  EXPECT_EQ(r->ICMS.VICMSDif, C("40"));  // 39.9993
  EXPECT_EQ(r->ICMS.VICMS, C("80.01"));
}

// An exempt item shows no base and no tax, so the relief has to come from what would have been
// charged: 18% of 1000 = 180.
TEST_F(CalculoICMS, Cst40ReliefIsMeasuredOnTheOperationBase) {
  item.ICMS.CstCsosn = "40";
  item.ICMS.MotivoDesoneracao = 7;
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("0"));
  EXPECT_EQ(r->ICMS.VICMS, C("0"));
  EXPECT_EQ(r->ICMS.PICMS, C("18"));
  EXPECT_EQ(r->ICMS.VICMSDeson, C("180"));
  EXPECT_EQ(r->ICMS.MotDeson, 7);

  item.ICMS.CstCsosn = "20";
  item.ICMS.PReducaoICMS = C("33.33");
  r = Calcular();
  EXPECT_EQ(r->ICMS.VICMSDeson, C("59.99"));  // 180.00 - 120.01

  item.ICMS.CstCsosn = "00";  // nothing relieved: never negative
  item.ICMS.MotivoDesoneracao = 9;
  // The imposed tax of 200 exceeds the full 180, which would make the relief -20; it is floored at
  // 0, and the reason code is still reported.
  item.Devolucao.UsarVICMSInformado = true;
  item.Devolucao.VICMSInformado = C("200");
  r = Calcular();
  EXPECT_EQ(r->ICMS.VICMSDeson, C("0"));
  EXPECT_EQ(r->ICMS.MotDeson, 9);
}

// IPI is 10% of 1000 = 100. Where it joins the base, ICMS is 18% of 1100 = 198; otherwise it stays
// at 18% of 1000 = 180.
TEST_F(CalculoICMS, IpiEntersTheBaseOnlyForConsumptionAndFixedAssets) {
  item.ICMS.CstCsosn = "00";
  item.IPI.Cst = "50";
  item.IPI.PIPI = C("10");
  op.Tributos = {tiIPI, tiICMS};
  struct Caso {
    TFinalidadeOperacao fin;
    const char* vbc;
    const char* vicms;
  };
  const Caso casos[] = {{foConsumoFinal, "1100", "198"},
                        {foAtivoImobilizado, "1100", "198"},
                        {foRevenda, "1000", "180"},
                        {foIndustrializacao, "1000", "180"}};
  for (const Caso& c : casos) {
    op.Finalidade = c.fin;
    auto r = Calcular();
    EXPECT_EQ(r->IPI.VIPI, C("100"));
    EXPECT_EQ(r->ICMS.VBC, C(c.vbc)) << int(c.fin);
    EXPECT_EQ(r->ICMS.VICMS, C(c.vicms)) << int(c.fin);
  }
}

TEST_F(CalculoICMS, OperationValue) {
  item.ICMS.CstCsosn = "00";
  item.VFrete = C("100");
  item.VSeg = C("10");
  item.VOutro = C("5");
  item.VDesc = C("15");
  // 1000 + 100 freight + 10 insurance + 5 other - 15 discount = 1100.
  EXPECT_EQ(Calcular()->ICMS.VBC, C("1100"));
  // Only the freight leaves the sum; insurance, other costs and discount still count, giving 1000
  // + 10 + 5 - 15 = 1000.
  item.FreteCompoeBase = false;
  EXPECT_EQ(Calcular()->ICMS.VBC, C("1000"));
  item.VDesc = C("5000");  // a negative operation value counts as 0
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("0"));
  EXPECT_EQ(r->ICMS.VICMS, C("0"));
}

TEST_F(CalculoICMS, GivenBaseAndGivenValues) {
  item.ICMS.CstCsosn = "00";
  item.ICMS.BaseICMSInformada = true;
  item.ICMS.VBCICMSInformada = C("500");
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("500"));
  EXPECT_EQ(r->ICMS.VICMS, C("90"));

  // A negative given base is floored at 0 rather than producing a negative tax.
  item.ICMS.VBCICMSInformada = C("-1");
  EXPECT_EQ(Calcular()->ICMS.VBC, C("0"));

  // An imposed value wins even where the CST charges nothing; the base stays.
  item.ICMS.BaseICMSInformada = false;
  // CST 40 alone reports a zero base, as the relief test shows; with an imposed tax the operation
  // base of 1000 is reported instead.
  item.ICMS.CstCsosn = "40";
  item.Devolucao.UsarVICMSInformado = true;
  item.Devolucao.VICMSInformado = C("55.55");
  r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("1000"));
  EXPECT_EQ(r->ICMS.VICMS, C("55.55"));
}

TEST_F(CalculoICMS, Fcp) {
  item.ICMS.CstCsosn = "00";
  item.ICMS.PFCP = C("2");
  item.ICMS.CalculaFCP = true;
  auto r = Calcular();
  EXPECT_EQ(r->FCP.VBC, C("1000"));
  EXPECT_EQ(r->FCP.PFCP, C("2"));
  EXPECT_EQ(r->FCP.VFCP, C("20"));
  item.ICMS.CalculaFCP = false;
  // Switching the flag off blanks the whole FCP result, rate included, although the item still
  // carries 2%.
  EXPECT_EQ(Calcular()->FCP, TResFCP{});
  item.ICMS.CalculaFCP = true;
  item.ICMS.CstCsosn = "41";  // no base, no FCP
  EXPECT_EQ(Calcular()->FCP, TResFCP{});
}

// The margin raises the base to 1000 x 1.40 = 1400, and the item's own tax is deducted from the
// ST. No ST rate is given, so the own 18% serves for it.
TEST_F(CalculoICMS, SubstitutionWithMargin) {
  item.ICMS.CstCsosn = "10";
  item.ST.PMVA = C("40");
  auto r = Calcular();
  EXPECT_EQ(r->ST.VBC, C("1400"));
  EXPECT_EQ(r->ST.PICMSST, C("18"));
  EXPECT_EQ(r->ST.PMVA, C("40"));
  EXPECT_EQ(r->ST.VICMSST, C("72"));  // 252.00 - 180.00
  EXPECT_EQ(r->ICMS.VICMS, C("180"));
}

TEST_F(CalculoICMS, InterstateSubstitutionAdjustsTheMargin) {
  item.ICMS.CstCsosn = "10";
  item.ICMS.PICMS = C("12");
  item.ICMS.PICMSInterestadual = C("12");
  item.ST.PICMSST = C("18");
  item.ST.PMVA = C("40");
  auto r = Calcular();
  // The margin is adjusted for the two rates: 1.40 x (1 - 0.12) / (1 - 0.18) = 1.502439, that is
  // 50.2439%. The base is then rounded to 1502.44 before the 18% is applied.
  EXPECT_EQ(r->ST.PMVA, C("50.2439"));
  EXPECT_EQ(r->ST.VBC, C("1502.44"));
  EXPECT_EQ(r->ST.VICMSST, C("150.44"));  // 270.44 - 120.00
}

TEST_F(CalculoICMS, SubstitutionVariants) {
  struct Caso {
    const char* nome;
    const char* cst;
    void (*preparar)(TItemFiscal&);
    const char* vbcst;
    const char* vicmsst;
    const char* vicms;
  };
  // Unless a case says otherwise, ST is 18% of the ST base less the own ICMS: a base of 1260 gives
  // 226.80 - 180 = 46.80, and (1000 + 100 IPI) x 1.40 = 1540 gives 277.20 - 180 = 97.20. A given
  // base replaces the margin calculation, so 2000 stays 2000 despite the 40%. In the floored case
  // 120 - 180 would be -60.
  const Caso casos[] = {
      {"30 charges no own ICMS, deducts nothing", "30", [](TItemFiscal& i) { i.ST.PMVA = C("40"); }, "1400", "252",
       "0"},
      {"70 deducts the reduced own ICMS", "70",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("40");
         i.ICMS.PReducaoICMS = C("33.33");
       },
       "1400", "131.99", "120.01"},
      {"ST base reduction", "10",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("40");
         i.ST.PReducaoBaseST = C("10");
       },
       "1260", "46.8", "180"},
      {"fixed base", "10",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("40");
         i.ST.ModalidadeBCST = mbPauta;
         i.ST.VBCSTInformada = C("2000");
       },
       "2000", "180", "180"},
      {"tabled price", "10",
       [](TItemFiscal& i) {
         i.ST.ModalidadeBCST = mbPrecoTabelado;
         i.ST.VBCSTInformada = C("1500");
       },
       "1500", "90", "180"},
      {"operation value, ST rate below own: floored", "10",
       [](TItemFiscal& i) {
         i.ST.ModalidadeBCST = mbValorOperacao;
         i.ST.PICMSST = C("12");
       },
       "1000", "0", "180"},
      {"IPI in the ST base", "10",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("40");
         i.ST.IncluiIPInaBaseST = true;
         i.IPI.Cst = "50";
         i.IPI.PIPI = C("10");
       },
       "1540", "97.2", "180"},
      {"imposed ST value", "10",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("40");
         i.Devolucao.UsarVICMSSTInformado = true;
         i.Devolucao.VICMSSTInformado = C("33");
       },
       "1400", "33", "180"},
      {"90 with a margin", "90", [](TItemFiscal& i) { i.ST.PMVA = C("40"); }, "1400", "72", "180"},
  };
  for (const Caso& c : casos) {
    SetUp();
    // Discards all that the previous case put in the item, and with it what SetUp filled in, so
    // the amount and rate are set again below.
    item = TItemFiscal{};
    item.VProd = C("1000");
    item.ICMS.PICMS = C("18");
    item.ICMS.CstCsosn = c.cst;
    // IPI is requested for all the cases, but only the one that gives it a CST and a rate expects
    // it in the ST base.
    op.Tributos = {tiIPI, tiICMS};
    c.preparar(item);
    auto r = Calcular();
    EXPECT_EQ(r->ST.VBC, C(c.vbcst)) << c.nome;
    EXPECT_EQ(r->ST.VICMSST, C(c.vicmsst)) << c.nome;
    EXPECT_EQ(r->ICMS.VICMS, C(c.vicms)) << c.nome;
  }
}

TEST_F(CalculoICMS, FcpOfSubstitution) {
  item.ICMS.CstCsosn = "10";
  item.ST.PMVA = C("40");
  item.ST.PFCPST = C("2");
  auto r = Calcular();
  EXPECT_EQ(r->FCP.VBCFCPST, C("1400"));
  EXPECT_EQ(r->FCP.PFCPST, C("2"));
  // 2% of the ST base of 1400, not of the operation value of 1000.
  EXPECT_EQ(r->FCP.VFCPST, C("28"));
}

TEST_F(CalculoICMS, Cst90ChargesOnlyWhatIsAskedFor) {
  item.ICMS.CstCsosn = "90";
  item.ICMS.PICMS = C("0");
  item.ST.ModalidadeBCST = mbPauta;
  item.ST.VBCSTInformada = C("2000");
  auto r = Calcular();
  // With no own rate and no margin, both results stay blank, even though a fixed ST base was
  // given.
  EXPECT_EQ(r->ICMS, TResICMS{});
  EXPECT_EQ(r->ST, TResST{});

  item.ICMS.PICMS = C("18");
  item.ICMS.PReducaoICMS = C("10");
  r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("900"));
  EXPECT_EQ(r->ICMS.VICMS, C("162"));
}

// The retained amounts pass through as given, while the effective ones are calculated: 1000 less
// 10% is 900, and 18% of that is 162.
TEST_F(CalculoICMS, RetainedAndEffectiveValues) {
  item.ICMS.CstCsosn = "60";
  item.ST.VBCSTRet = C("500");
  item.ST.PSTRet = C("18");
  item.ST.VICMSSubstituto = C("20");
  item.ST.VICMSSTRet = C("70");
  item.ST.PICMSEfet = C("18");
  item.ST.PRedBCEfet = C("10");
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.VICMS, C("0"));
  EXPECT_EQ(r->ICMSRet.VBCSTRet, C("500"));
  EXPECT_EQ(r->ICMSRet.PST, C("18"));
  EXPECT_EQ(r->ICMSRet.VICMSSubstituto, C("20"));
  EXPECT_EQ(r->ICMSRet.VICMSSTRet, C("70"));
  EXPECT_EQ(r->ICMSRet.VBCEfet, C("900"));
  EXPECT_EQ(r->ICMSRet.PICMSEfet, C("18"));
  EXPECT_EQ(r->ICMSRet.VICMSEfet, C("162"));

  // A given effective base takes the place of the operation value: 18% of 300 = 54.
  item.ST.VBCEfet = C("300");
  item.ST.PRedBCEfet = C("0");
  r = Calcular();
  EXPECT_EQ(r->ICMSRet.VBCEfet, C("300"));
  EXPECT_EQ(r->ICMSRet.VICMSEfet, C("54"));
}

TEST_F(CalculoICMS, SimplesNacional) {
  emit.Regime = rtSimplesNacional;
  item.ICMS.PCredSN = C("2.56");
  item.ICMS.CstCsosn = "101";
  auto r = Calcular();
  EXPECT_EQ(r->ICMS.PCredSN, C("2.56"));
  // The credit is 2.56% of the 1000 operation value, reported even though CSOSN 101 shows no ICMS
  // base.
  EXPECT_EQ(r->ICMS.VCredSN, C("25.6"));
  EXPECT_EQ(r->ICMS.VICMS, C("0"));
  EXPECT_EQ(r->ICMS.VBC, C("0"));

  item.ICMS.CstCsosn = "900";  // charges like CST 00, with the credit
  r = Calcular();
  EXPECT_EQ(r->ICMS.VBC, C("1000"));
  EXPECT_EQ(r->ICMS.VICMS, C("180"));
  EXPECT_EQ(r->ICMS.VCredSN, C("25.6"));

  item.ICMS.CstCsosn = "102";  // no credit, no ICMS...
  r = Calcular();
  EXPECT_EQ(r->ICMS.VCredSN, C("0"));
  EXPECT_EQ(r->ICMS.VICMS, C("0"));
  item.Devolucao.DestacaICMSProprioSN = true;  // ...unless a return charges it
  EXPECT_EQ(Calcular()->ICMS.VICMS, C("180"));
}

// A code with a stray space, a normal-regime CST or an empty one matches no CSOSN. The result then
// carries only the item's rate: no base, tax, credit or ST, although a credit rate and a margin
// are set.
TEST_F(CalculoICMS, SimplesNacionalCodesAreComparedUntrimmed) {
  emit.Regime = rtSimplesNacional;
  item.ICMS.PCredSN = C("2.56");
  item.ST.PMVA = C("40");
  for (const char* code : {" 101", "101 ", "900 ", " 201", "00", ""}) {
    item.ICMS.CstCsosn = code;
    auto r = Calcular();
    TResICMS soTaxa;
    soTaxa.PICMS = C("18");
    EXPECT_EQ(r->ICMS, soTaxa) << "[" << code << "]";
    EXPECT_EQ(r->ST, TResST{}) << "[" << code << "]";
  }
}

TEST_F(CalculoICMS, SimplesNacionalSubstitution) {
  emit.Regime = rtSimplesNacional;
  item.ICMS.PICMS = C("0");
  item.ST.PMVA = C("40");
  item.ST.PICMSST = C("18");
  struct Caso {
    const char* nome;
    const char* csosn;
    void (*preparar)(TItemFiscal&);
    const char* vicmsst;
  };
  // The cases differ in what is deducted. With 201, the 12% interstate rate also adjusts the
  // margin: 270.44 - 120 = 150.44. With 202, 7% of 1000 comes off: 252 - 70 = 182. With 203 and
  // 900, which have no other rate, the ST rate itself is applied to 1000: 252 - 180 = 72.
  const Caso casos[] = {
      {"interstate rate deducted", "201", [](TItemFiscal& i) { i.ICMS.PICMSInterestadual = C("12"); }, "150.44"},
      {"own rate to deduct", "202",
       [](TItemFiscal& i) {
         i.ST.DeduzICMSProprioST = true;
         i.ST.PICMSProprioST = C("7");
       },
       "182"},
      {"ST rate deducted", "203", [](TItemFiscal&) {}, "72"},
      {"900 with a margin", "900", [](TItemFiscal&) {}, "72"},
      {"900 with a given base", "900",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("0");
         i.ST.ModalidadeBCST = mbPauta;
         i.ST.VBCSTInformada = C("2000");
       },
       "180"},
      {"900 with an imposed value", "900",
       [](TItemFiscal& i) {
         i.ST.PMVA = C("0");
         i.Devolucao.UsarVICMSSTInformado = true;
         i.Devolucao.VICMSSTInformado = C("5");
       },
       "5"},
      {"102 never computes ST", "102",
       [](TItemFiscal& i) {
         i.ST.ModalidadeBCST = mbPauta;
         i.ST.VBCSTInformada = C("2000");
       },
       "0"},
  };
  for (const Caso& c : casos) {
    // Each case edits the shared item, so it is saved here and put back after the check; otherwise
    // one case's rates would reach the next.
    TItemFiscal salvo = item;
    item.ICMS.CstCsosn = c.csosn;
    c.preparar(item);
    EXPECT_EQ(Calcular()->ST.VICMSST, C(c.vicmsst)) << c.nome;
    item = salvo;
  }
}

// Tax here is quantity times a fixed amount per unit, not a percentage of value. All three groups
// of quantities are filled in at once, so each CST must pick its own and leave the others at zero.
TEST_F(CalculoICMS, SinglePhaseFuel) {
  item.Mono.QBCMonoICMS = C("100");
  item.Mono.AdRemICMS = C("1.2345");
  item.Mono.QBCMonoRetenICMS = C("50");
  item.Mono.AdRemICMSReten = C("0.5");
  item.Mono.QBCMonoRetICMS = C("10");
  item.Mono.AdRemICMSRet = C("1.1111");
  item.Mono.PDifICMSMono = C("40");

  item.ICMS.CstCsosn = "02";
  auto r = Calcular();
  TResICMSMono proprio;
  proprio.QBCMono = C("100");
  proprio.AdRemICMS = C("1.2345");
  proprio.VICMSMonoOp = C("123.45");
  proprio.VICMSMono = C("123.45");
  EXPECT_EQ(r->ICMSMono, proprio);
  // Even the 18% rate is left out of the ordinary ICMS result, unlike the exempt CST 40, which
  // still reports it.
  EXPECT_EQ(r->ICMS, TResICMS{});

  item.ICMS.CstCsosn = "15";
  r = Calcular();
  EXPECT_EQ(r->ICMSMono.VICMSMono, C("123.45"));
  EXPECT_EQ(r->ICMSMono.QBCMonoReten, C("50"));
  EXPECT_EQ(r->ICMSMono.AdRemICMSReten, C("0.5"));
  EXPECT_EQ(r->ICMSMono.VICMSMonoReten, C("25"));
  EXPECT_EQ(r->ICMSMono.VICMSMonoRet, C("0"));

  item.ICMS.CstCsosn = "53";
  r = Calcular();
  EXPECT_EQ(r->ICMSMono.PDif, C("40"));
  // 40% of 123.45 is 49.38, and the remaining 74.07 is what is due.
  EXPECT_EQ(r->ICMSMono.VICMSMonoDif, C("49.38"));
  EXPECT_EQ(r->ICMSMono.VICMSMono, C("74.07"));

  item.ICMS.CstCsosn = "61";
  r = Calcular();
  TResICMSMono retido;
  retido.QBCMonoRet = C("10");
  retido.AdRemICMSRet = C("1.1111");
  // 10 x 1.1111 = 11.111, rounded to cents.
  retido.VICMSMonoRet = C("11.11");
  EXPECT_EQ(r->ICMSMono, retido);
  EXPECT_EQ(r->ICMS.VBC, C("0"));
  EXPECT_EQ(r->ICMS.VICMS, C("0"));
}

}  // namespace
}  // namespace tax
