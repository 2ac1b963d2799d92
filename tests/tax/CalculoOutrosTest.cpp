/*
 * Runs the tax engine with the tax set narrowed to the one or two under test and compares the IPI,
 * PIS/COFINS, ISS, DIFAL and withholding results with exact amounts. The fixtures hold the item,
 * both parties and the operation; a test fills in what it needs, calls Calcular and reads its
 * group of the result. Inputs stay between runs of one test, so later steps build on earlier ones.
 * CST classification is checked directly, without the engine.
 */
#include <gtest/gtest.h>

#include "ProvedorRegrasMemoria.h"
#include "tax/TCalculoIPI.h"
#include "tax/TCalculoPISCOFINS.h"
#include "tax/TMotorFiscal.h"

namespace tax {
namespace {

using teste::C;

class CalculoOutros : public ::testing::Test {
 protected:
  void SetUp() override { item.VProd = C("1000"); }
  // Replaces the tax set of op on each call, so a test of the default set has to call the engine
  // itself.
  std::unique_ptr<TResultadoFiscal> Calcular(TTributos t) {
    op.Tributos = t;
    return TMotorFiscal::Executar(item, emit, dest, op, nullptr);
  }

  TItemFiscal item;
  TPerfilFiscal emit, dest;
  TOperacaoFiscal op;
};

// Blank codes count as taxed, and 51 has a base but no tax. The whole trimmed code must match: "0"
// is not "00" and "150" is not "50".
TEST(IPI, CstClasses) {
  struct Caso {
    const char* cst;
    bool tributado;
    bool comBase;
  };
  const Caso casos[] = {{"", true, true},     {"  ", true, true},   {"00", true, true},  {"49", true, true},
                        {"50", true, true},   {" 50 ", true, true}, {"99", true, true},  {"51", false, true},
                        {"52", false, false}, {"01", false, false}, {"0", false, false}, {"150", false, false}};
  for (const Caso& c : casos) {
    EXPECT_EQ(TCalculoIPI::IPITributado(c.cst), c.tributado) << "[" << c.cst << "]";
    EXPECT_EQ(TCalculoIPI::IPIComBase(c.cst), c.comBase) << "[" << c.cst << "]";
  }
}

// PIPI is filled to show that per-unit mode ignores it: 3 x 1.2345 = 3.7035, rounded to 3.70, with
// base and percentage reported as 0.
TEST_F(CalculoOutros, IpiPerUnit) {
  item.IPI.Modo = miPorUnidade;
  item.IPI.Cst = "50";
  item.IPI.PIPI = C("10");
  item.Quantidade = C("3");
  item.IPI.VPorUnidade = C("1.2345");
  auto r = Calcular({tiIPI});
  EXPECT_EQ(r->IPI.VIPI, C("3.7"));
  EXPECT_EQ(r->IPI.VBC, C("0"));
  EXPECT_EQ(r->IPI.PIPI, C("0"));
  EXPECT_EQ(r->IPI.QUnid, C("3"));
  EXPECT_EQ(r->IPI.VUnid, C("1.2345"));

  item.IPI.Cst = "51";
  r = Calcular({tiIPI});
  EXPECT_EQ(r->IPI.VIPI, C("0"));
  EXPECT_EQ(r->IPI.QUnid, C("3"));
  EXPECT_EQ(r->IPI.VUnid, C("1.2345"));
}

// Freight enters the base only with its flag, and the reduction comes off the sum: 1000 + 100 =
// 1100, less 10% = 990, of which 10% is 99.
TEST_F(CalculoOutros, IpiByPercentage) {
  item.IPI.PIPI = C("10");
  item.VFrete = C("100");
  struct Caso {
    const char* cst;
    const char* reducao;
    bool freteNaBase;
    const char* vbc;
    const char* pipi;
    const char* vipi;
  };
  const Caso casos[] = {
      {"50", "0", true, "1100", "10", "110"}, {"50", "0", false, "1000", "10", "100"},
      {"50", "10", true, "990", "10", "99"},  {"", "0", true, "1100", "10", "110"},
      {"51", "0", true, "1100", "0", "0"},  // base shown, nothing charged
      {"52", "0", true, "0", "0", "0"},
  };
  for (const Caso& c : casos) {
    item.IPI.Cst = c.cst;
    item.IPI.PReducao = C(c.reducao);
    item.FreteCompoeBase = c.freteNaBase;
    auto r = Calcular({tiIPI});
    EXPECT_EQ(r->IPI.VBC, C(c.vbc)) << c.cst << "/" << c.reducao;
    EXPECT_EQ(r->IPI.PIPI, C(c.pipi)) << c.cst;
    EXPECT_EQ(r->IPI.VIPI, C(c.vipi)) << c.cst;
  }
  // The last case left freight in the base, so 1000 + 100 - 5000 is negative and becomes 0.
  item.VDesc = C("5000");
  item.IPI.Cst = "50";
  EXPECT_EQ(Calcular({tiIPI})->IPI.VBC, C("0"));
}

// A code is trimmed and read as digits; a letter, a sign or nothing at all gives -1, with neither
// class nor base. Class and base are independent: 03 is a debit without a percentage base, while
// 49, 57 and 70 have a base but are neither debit nor credit.
TEST(PISCOFINS, CstNumbersAndClasses) {
  using T = TCalculoPISCOFINS;
  struct Caso {
    const char* cst;
    int numero;
    T::TClasseCst classe;
    bool base;
  };
  const Caso casos[] = {
      {"01", 1, T::ccDebito, true},
      {" 1 ", 1, T::ccDebito, true},
      {"02", 2, T::ccDebito, true},
      {"03", 3, T::ccDebito, false},
      {"04", 4, T::ccNenhuma, false},
      {"06", 6, T::ccNenhuma, false},
      {"49", 49, T::ccNenhuma, true},
      {"50", 50, T::ccCredito, true},
      {"56", 56, T::ccCredito, true},
      {"57", 57, T::ccNenhuma, true},
      {"60", 60, T::ccCredito, true},
      {"67", 67, T::ccCredito, true},
      {"70", 70, T::ccNenhuma, true},
      {"99", 99, T::ccDebito, true},
      {"", -1, T::ccNenhuma, false},
      {"1a", -1, T::ccNenhuma, false},
      {"-1", -1, T::ccNenhuma, false},
      {"x", -1, T::ccNenhuma, false},
      {"99999999999", -1, T::ccNenhuma, false},  // no whole number of this range
      // Leading zeros do not count against the length.
      {"0000000001", 1, T::ccDebito, true},
      {" 000000000050 ", 50, T::ccCredito, true},
      {"00000000000000000099", 99, T::ccDebito, true},
      {"2147483647", 2147483647, T::ccNenhuma, true},
      {"2147483648", -1, T::ccNenhuma, false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(T::CstNumero(c.cst), c.numero) << "[" << c.cst << "]";
    EXPECT_EQ(T::ClasseCstPisCofins(c.cst), c.classe) << "[" << c.cst << "]";
    EXPECT_EQ(T::TemBasePisCofins(c.cst), c.base) << "[" << c.cst << "]";
  }
}

TEST_F(CalculoOutros, PisByCst) {
  item.PISCOFINS.PPIS = C("1.65");
  item.Quantidade = C("10");
  item.PISCOFINS.VPisPorUnidade = C("0.1234");
  struct Caso {
    const char* cst;
    const char* vbc;
    const char* ppis;
    const char* vpis;
    const char* vcred;
  };
  const Caso casos[] = {
      {"01", "1000", "1.65", "16.5", "0"}, {"50", "1000", "1.65", "0", "16.5"}, {"49", "1000", "0", "0", "0"},
      {"06", "0", "0", "0", "0"},          {"03", "0", "1.65", "1.23", "0"},  // per unit: 10 x 0.1234
      {"abc", "0", "0", "0", "0"},
  };
  for (const Caso& c : casos) {
    item.PISCOFINS.CstPis = c.cst;
    auto r = Calcular({tiPISCOFINS});
    EXPECT_EQ(r->PIS.VBC, C(c.vbc)) << c.cst;
    EXPECT_EQ(r->PIS.PPIS, C(c.ppis)) << c.cst;
    EXPECT_EQ(r->PIS.VPIS, C(c.vpis)) << c.cst;
    EXPECT_EQ(r->PIS.VCredito, C(c.vcred)) << c.cst;
    EXPECT_EQ(r->PIS.Cst, c.cst);
  }
}

TEST_F(CalculoOutros, CofinsSharesTheBaseAndHasItsOwnCst) {
  item.PISCOFINS.CstPis = "01";
  item.PISCOFINS.PPIS = C("1.65");
  item.PISCOFINS.CstCofins = "50";
  item.PISCOFINS.PCOFINS = C("7.6");
  auto r = Calcular({tiPISCOFINS});
  EXPECT_EQ(r->PIS.VPIS, C("16.5"));
  EXPECT_EQ(r->COFINS.VBC, C("1000"));
  EXPECT_EQ(r->COFINS.PCOFINS, C("7.6"));
  EXPECT_EQ(r->COFINS.VCOFINS, C("0"));
  EXPECT_EQ(r->COFINS.VCredito, C("76"));
  EXPECT_EQ(r->COFINS.Cst, "50");
  EXPECT_EQ(r->TotalCreditos(), C("76"));
}

// ICMS has to be computed before PIS: 18% of 1000 is 180, which leaves 820, and 1.65% of that is
// 13.53.
TEST_F(CalculoOutros, PisCofinsBase) {
  item.ICMS.CstCsosn = "00";
  item.ICMS.PICMS = C("18");
  item.PISCOFINS.CstPis = "01";
  item.PISCOFINS.PPIS = C("1.65");
  item.PISCOFINS.AbaterICMS = true;
  auto r = Calcular({tiICMS, tiPISCOFINS});
  EXPECT_EQ(r->PIS.VBC, C("820"));
  EXPECT_EQ(r->PIS.VPIS, C("13.53"));

  // Without ICMS in the run there is nothing to take off.
  EXPECT_EQ(Calcular({tiPISCOFINS})->PIS.VBC, C("1000"));

  // An informed base replaces the computed one, and ICMS is not taken off it although AbaterICMS
  // is still on.
  item.PISCOFINS.BaseInformada = true;
  item.PISCOFINS.VBCInformada = C("500");
  EXPECT_EQ(Calcular({tiICMS, tiPISCOFINS})->PIS.VBC, C("500"));
  item.PISCOFINS.VBCInformada = C("-500");
  EXPECT_EQ(Calcular({tiICMS, tiPISCOFINS})->PIS.VBC, C("0"));
}

// The goods value is the base until there is a service value, which then replaces it: 5% of 500 is
// 25. Retido does not lower VISS.
TEST_F(CalculoOutros, Iss) {
  item.ISS.PISS = C("5");
  item.ISS.Retido = true;
  auto r = Calcular({tiISS});
  EXPECT_EQ(r->ISS.VBC, C("1000"));
  EXPECT_EQ(r->ISS.PISS, C("5"));
  EXPECT_EQ(r->ISS.VISS, C("50"));
  EXPECT_TRUE(r->ISS.Retido);
  item.VServ = C("500");
  EXPECT_EQ(Calcular({tiISS})->ISS.VISS, C("25"));
}

// Meets the three conditions for DIFAL. The inherited SetUp must run too, as it sets the goods
// value.
class CalculoDifal : public CalculoOutros {
 protected:
  void SetUp() override {
    CalculoOutros::SetUp();
    item.ICMS.PICMSInterestadual = C("12");
    item.ICMS.PICMSInternaDestino = C("18");
    op.Interestadual = true;
    dest.ConsumidorFinal = true;
    dest.Contribuinte = false;
  }
};

TEST_F(CalculoDifal, DoubleBase) {
  item.DIFAL.PFCPDestino = C("2");
  auto r = Calcular({tiDIFAL});
  EXPECT_EQ(r->DIFAL.VBCUFDest, C("1073.17"));
  EXPECT_EQ(r->DIFAL.VICMSUFDest, C("73.17"));
  EXPECT_EQ(r->DIFAL.PICMSUFDest, C("18"));
  EXPECT_EQ(r->DIFAL.PICMSInter, C("12"));
  EXPECT_EQ(r->DIFAL.PPartilha, C("100"));
  EXPECT_EQ(r->DIFAL.VICMSUFRemet, C("0"));
  EXPECT_EQ(r->DIFAL.VFCPUFDest, C("21.46"));
}

// The share is taken from the finished difference: 40% of 73.17 is 29.27. At an internal rate of
// 100% the divisor would be 0, so the base stays 1000 and 1000 - 120 = 880 is due. At 7% the base
// is 880 / 0.93 = 946.24, whose tax of 66.24 is less than 120.
TEST_F(CalculoDifal, Variants) {
  struct Caso {
    const char* nome;
    bool dupla;
    const char* partilha;
    const char* interna;
    const char* vbc;
    const char* d;
  };
  const Caso casos[] = {
      {"single base", false, "100", "18", "1000", "60"},
      {"share of 40%, double base", true, "40", "18", "1073.17", "29.27"},
      {"share of 40%, single base", false, "40", "18", "1000", "24"},
      {"internal rate of 100% skips the double base", true, "100", "100", "1000", "880"},
      {"internal rate below interstate floors at 0", true, "100", "7", "946.24", "0"},
      {"no internal rate", true, "100", "0", "1000", "0"},
  };
  for (const Caso& c : casos) {
    item.DIFAL.BaseDupla = c.dupla;
    item.DIFAL.PPartilhaDestino = C(c.partilha);
    item.ICMS.PICMSInternaDestino = C(c.interna);
    auto r = Calcular({tiDIFAL});
    EXPECT_EQ(r->DIFAL.VBCUFDest, C(c.vbc)) << c.nome;
    EXPECT_EQ(r->DIFAL.VICMSUFDest, C(c.d)) << c.nome;
  }
}

// Breaks one condition at a time. Comparing with an empty group also demands that no base or rate
// is reported.
TEST_F(CalculoDifal, OnlyForInterstateSalesToNonTaxpayingConsumers) {
  struct Caso {
    bool interestadual;
    bool consumidor;
    bool contribuinte;
  };
  const Caso casos[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Caso& c : casos) {
    op.Interestadual = c.interestadual;
    dest.ConsumidorFinal = c.consumidor;
    dest.Contribuinte = c.contribuinte;
    EXPECT_EQ(Calcular({tiDIFAL})->DIFAL, TResDIFAL{}) << c.interestadual << c.consumidor << c.contribuinte;
  }
}

// The service value alone is the base, not 1000 + 5000. PIS, COFINS and CSLL meet the floor as one
// sum: 6.50 of PIS survives here within 46.50, while a sum of 9.30 is dropped below.
TEST_F(CalculoOutros, Withholdings) {
  item.VServ = C("1000");
  item.VProd = C("5000");
  item.Retencoes.PRetPIS = C("0.65");
  item.Retencoes.PRetCOFINS = C("3");
  item.Retencoes.PRetCSLL = C("1");
  item.Retencoes.PRetIRRF = C("1.5");
  auto r = Calcular({tiRetencoes});
  EXPECT_EQ(r->TribRetido.VBC, C("1000"));
  EXPECT_EQ(r->TribRetido.VRetPIS, C("6.5"));
  EXPECT_EQ(r->TribRetido.VRetCOFINS, C("30"));
  EXPECT_EQ(r->TribRetido.VRetCSLL, C("10"));
  EXPECT_EQ(r->TribRetido.VRetPCC, C("46.5"));
  EXPECT_EQ(r->TribRetido.VRetIRRF, C("15"));
  EXPECT_EQ(r->TribRetido.VRetTotal, C("61.5"));

  item.VServ = C("200");  // PCC 9.30 and IRRF 3.00 at or below the floor
  r = Calcular({tiRetencoes});
  EXPECT_EQ(r->TribRetido.VRetPIS, C("0"));
  EXPECT_EQ(r->TribRetido.VRetCOFINS, C("0"));
  EXPECT_EQ(r->TribRetido.VRetCSLL, C("0"));
  EXPECT_EQ(r->TribRetido.VRetPCC, C("0"));
  EXPECT_EQ(r->TribRetido.VRetIRRF, C("0"));
  EXPECT_EQ(r->TribRetido.VRetTotal, C("0"));
  EXPECT_EQ(r->TribRetido.PRetPIS, C("0.65"));
  EXPECT_EQ(r->TribRetido.PRetCOFINS, C("3"));
  EXPECT_EQ(r->TribRetido.PRetCSLL, C("1"));
  EXPECT_EQ(r->TribRetido.PRetIRRF, C("1.5"));

  item.VServ = C("1000");  // a floor equal to the amount drops it
  // IRRF is 1000 x 1.5% = 15 and meets the floor on its own, so the other three remain and make up
  // the total.
  item.Retencoes.Piso = C("15");
  r = Calcular({tiRetencoes});
  EXPECT_EQ(r->TribRetido.VRetPCC, C("46.5"));
  EXPECT_EQ(r->TribRetido.VRetIRRF, C("0"));
  EXPECT_EQ(r->TribRetido.VRetTotal, C("46.5"));

  item.VServ = C("0");  // goods value when there is no service value
  item.Retencoes.Piso = C("0");
  EXPECT_EQ(Calcular({tiRetencoes})->TribRetido.VBC, C("5000"));
  item.VProd = C("-10");
  EXPECT_EQ(Calcular({tiRetencoes})->TribRetido.VBC, C("0"));
}

// The 1.5% of 10000 is 150, ten times the IRRF that passes the default floor in the test above, so
// the empty group cannot be the floor's doing.
TEST_F(CalculoOutros, WithholdingsOnlyWhenAskedFor) {
  item.Retencoes.PRetIRRF = C("1.5");
  item.VServ = C("10000");
  TOperacaoFiscal padrao;
  EXPECT_FALSE(padrao.Tributos.Contem(tiRetencoes));
  auto r = TMotorFiscal::Executar(item, emit, dest, padrao, nullptr);
  EXPECT_EQ(r->TribRetido, TResRetencoes{});
}

}  // namespace
}  // namespace tax
