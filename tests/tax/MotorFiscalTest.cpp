/*
 * Checks the tax engine from the outside: which ICMS calculator a code and regime select, in what
 * order calculators are created, and what whole runs return. The fixture holds one item, two
 * profiles, an operation and an in-memory rule provider; its tests adjust the selected taxes or a
 * few fields, run the engine and compare the returned result by value. GoogleTest builds a new
 * fixture for each test, so these changes do not carry over. Expected amounts are parsed from
 * decimal text, which keeps binary floating point out of the comparisons.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "ProvedorRegrasMemoria.h"
#include "tax/EMotorFiscal.h"
#include "tax/TCalculoICMS00.h"
#include "tax/TCalculoICMS10.h"
#include "tax/TCalculoICMS20.h"
#include "tax/TCalculoICMS30.h"
#include "tax/TCalculoICMS40_50.h"
#include "tax/TCalculoICMS51.h"
#include "tax/TCalculoICMS60.h"
#include "tax/TCalculoICMS70.h"
#include "tax/TCalculoICMS90.h"
#include "tax/TCalculoICMSMono02.h"
#include "tax/TCalculoICMSMono15.h"
#include "tax/TCalculoICMSMono53.h"
#include "tax/TCalculoICMSMono61.h"
#include "tax/TCalculoICMSSN.h"
#include "tax/TMotorFiscal.h"
#include "tax/TMotorFiscalFactory.h"

namespace tax {
namespace {

using teste::C;

// Under the normal regime the code is trimmed and its last two characters choose the class, so
// "\t220 " becomes "220" and then "20". Codes that match nothing, including a lone "0", which is
// not padded, fall back to TCalculoICMS90. Under Simples Nacional the code plays no part in the
// choice.
TEST(MotorFiscalFactory, IcmsDispatch) {
  struct Caso {
    TRegimeTributario regime;
    const char* codigo;
    // A std::type_info cannot be copied, so the table holds a reference; the object typeid yields
    // lives until the program ends.
    const std::type_info& tipo;
  };
  const Caso casos[] = {
      {rtNormal, "00", typeid(TCalculoICMS00)},
      {rtNormal, " 00 ", typeid(TCalculoICMS00)},
      {rtNormal, "02", typeid(TCalculoICMSMono02)},
      {rtNormal, "15", typeid(TCalculoICMSMono15)},
      {rtNormal, "53", typeid(TCalculoICMSMono53)},
      {rtNormal, "61", typeid(TCalculoICMSMono61)},
      {rtNormal, "10", typeid(TCalculoICMS10)},
      {rtNormal, "20", typeid(TCalculoICMS20)},
      {rtNormal, "020", typeid(TCalculoICMS20)},  // origin digit in front
      {rtNormal, "120", typeid(TCalculoICMS20)},
      {rtNormal, "\t220 ", typeid(TCalculoICMS20)},
      {rtNormal, "30", typeid(TCalculoICMS30)},
      {rtNormal, "40", typeid(TCalculoICMS40_50)},
      {rtNormal, "41", typeid(TCalculoICMS40_50)},
      {rtNormal, "50", typeid(TCalculoICMS40_50)},
      {rtNormal, "51", typeid(TCalculoICMS51)},
      {rtNormal, "60", typeid(TCalculoICMS60)},
      {rtNormal, "70", typeid(TCalculoICMS70)},
      {rtNormal, "102", typeid(TCalculoICMSMono02)},  // a CSOSN under the normal regime: last two digits
      {rtNormal, "0", typeid(TCalculoICMS90)},
      {rtNormal, "", typeid(TCalculoICMS90)},
      {rtNormal, "   ", typeid(TCalculoICMS90)},
      {rtNormal, "90", typeid(TCalculoICMS90)},
      {rtNormal, "99", typeid(TCalculoICMS90)},
      {rtNormal, "1 0", typeid(TCalculoICMS90)},  // " 0" after cutting
      {rtNormal, "ab", typeid(TCalculoICMS90)},
      {rtNormal, "00000000000000000000000000000000000000000000000000", typeid(TCalculoICMS00)},
      {rtSimplesNacional, "00", typeid(TCalculoICMSSN)},
      {rtSimplesNacional, "101", typeid(TCalculoICMSSN)},
      {rtSimplesNacional, "", typeid(TCalculoICMSSN)},
  };
  for (const Caso& c : casos) {
    TItemFiscal item;
    item.ICMS.CstCsosn = c.codigo;
    auto calc = TMotorFiscalFactory::CriarCalculoICMS(item, c.regime);
    // Must stay ahead of the typeid below, which throws std::bad_typeid when a null pointer is
    // dereferenced. ASSERT also leaves the test, so the remaining cases are not run.
    ASSERT_NE(calc, nullptr);
    // Dereferencing makes typeid report the class actually created rather than the declared base
    // type. The brackets in the message make blanks in a code visible.
    EXPECT_EQ(typeid(*calc), c.tipo) << "[" << c.codigo << "] regime " << int(c.regime);
  }
}

// The order matters because later calculators build on earlier amounts, as the IBS and CBS base
// does. The ICMS entry is TCalculoICMS90 because a fresh item has an empty code and a fresh
// profile the normal regime.
TEST(MotorFiscalFactory, FixedOrderOfTheSelectedTaxes) {
  TItemFiscal item;
  TPerfilFiscal emit;
  TOperacaoFiscal op;
  op.Tributos = TTributos::Todos();
  auto l = TMotorFiscalFactory::CriarTributos(item, emit, op);
  const char* esperado[] = {"TCalculoIPI", "TCalculoICMS90",     "TCalculoDIFAL",    "TCalculoPISCOFINS",
                            "TCalculoISS", "TCalculoRetencoes",  "TCalculoSeletivo", "TCalculoIBS",
                            "TCalculoCBS", "TCalculoTribRegular"};
  ASSERT_EQ(l.size(), std::size(esperado));
  for (size_t i = 0; i < l.size(); ++i) {
    const auto& calc = *l[i];
    // The text of type_info::name() depends on the compiler and may carry extra characters around
    // the class name, hence a substring search instead of equality.
    EXPECT_NE(std::string(typeid(calc).name()).find(esperado[i]), std::string::npos) << i;
  }

  op.Tributos = {tiIBSCBS, tiIPI};  // the set's order does not matter
  l = TMotorFiscalFactory::CriarTributos(item, emit, op);
  // Two selected taxes give four calculators: one for IPI, and three for tiIBSCBS, namely IBS, CBS
  // and the regular-taxation one.
  ASSERT_EQ(l.size(), 4u);
  const auto& primeiro = *l[0];
  EXPECT_NE(std::string(typeid(primeiro).name()).find("TCalculoIPI"), std::string::npos);

  op.Tributos = {};
  EXPECT_TRUE(TMotorFiscalFactory::CriarTributos(item, emit, op).empty());
}

// An item that every calculator has something to compute for.
class MotorFiscal : public ::testing::Test {
 protected:
  // The rules registered here must match the codes put on the item: class 000002 leads to CST 000,
  // and its regular-taxation counterpart is class 000001. A tax added to the engine needs its
  // inputs set here too, or the full-run tests will not exercise it.
  void SetUp() override {
    prov = std::make_shared<teste::ProvedorRegrasMemoria>();
    TRegraCST cst;
    cst.Cst = "000";
    cst.IndIBSCBS = true;
    prov->AdicionarCST(cst);
    TRegraClassTrib cl;
    cl.CClassTrib = "000001";
    cl.Cst = "000";
    prov->AdicionarClasse(cl);
    // The same rule object is reused, so class 000002 keeps the CST 000 set for 000001 and differs
    // only in its code and the regular-taxation flag.
    cl.CClassTrib = "000002";
    cl.IndTribRegular = true;
    prov->AdicionarClasse(cl);

    item.VProd = C("1000");
    item.ICMS.CstCsosn = "00";
    item.ICMS.PICMS = C("18");
    item.IPI.Cst = "50";
    item.IPI.PIPI = C("10");
    item.PISCOFINS.CstPis = "01";
    item.PISCOFINS.PPIS = C("1.65");
    item.PISCOFINS.CstCofins = "01";
    item.PISCOFINS.PCOFINS = C("7.6");
    item.ISS.PISS = C("5");
    item.Retencoes.PRetIRRF = C("1.5");
    item.ICMS.PICMSInterestadual = C("12");
    item.ICMS.PICMSInternaDestino = C("18");
    item.Reforma.CClassTrib = "000002";
    item.Reforma.CClassTribReg = "000001";
    // An interstate sale to a final consumer who is not a contributor, together with the 12 and 18
    // rates above, is what gives DIFAL an amount to compute.
    op.Interestadual = true;
    dest.ConsumidorFinal = true;
    dest.Contribuinte = false;
  }

  std::shared_ptr<teste::ProvedorRegrasMemoria> prov;
  TItemFiscal item;
  TPerfilFiscal emit, dest;
  TOperacaoFiscal op;
};

TEST_F(MotorFiscal, EmptyTaxSetGivesAnAllZeroResult) {
  // A full result freed just before: its memory serves the next result, which
  // must still start from zero in every group.
  op.Tributos = TTributos::Todos();
  // The returned pointer is a temporary, destroyed at the end of this statement, so its memory is
  // free before the next run. Keeping it in a variable would defeat the test.
  EXPECT_NE(TMotorFiscal(prov).Calcular(item, emit, dest, op)->TotalTributos(), C("0"));
  op.Tributos = {};
  auto r = TMotorFiscal(prov).Calcular(item, emit, dest, op);
  ASSERT_NE(r, nullptr);
  // Compares the whole result, so a leftover in a group that does not enter the total is caught as
  // well.
  EXPECT_EQ(*r, TResultadoFiscal{});
  EXPECT_EQ(r->TotalTributos(), C("0"));
}

TEST_F(MotorFiscal, ReformTaxesComeLastAndTakeTheOthersOut) {
  op.Tributos = TTributos::Todos();
  auto r = TMotorFiscal(prov).Calcular(item, emit, dest, op);
  EXPECT_EQ(r->IPI.VIPI, C("100"));
  EXPECT_EQ(r->ICMS.VICMS, C("180"));
  // Agrees with a base that has the destination rate inside it: (1000 - 120) / 0.82 = 1073.17, 18%
  // of that is 193.17, and taking off the interstate 120 leaves 73.17. It relies on the item
  // defaults BaseDupla and a destination share of 100.
  EXPECT_EQ(r->DIFAL.VICMSUFDest, C("73.17"));
  EXPECT_EQ(r->PIS.VPIS, C("16.5"));
  EXPECT_EQ(r->COFINS.VCOFINS, C("76"));
  EXPECT_EQ(r->ISS.VISS, C("50"));
  EXPECT_EQ(r->TribRetido.VRetIRRF, C("15"));
  // 1000 - 16.50 - 76.00 - 180.00 - 73.17 - 50.00
  EXPECT_EQ(r->IBSUF.VBC, C("604.33"));
  EXPECT_EQ(r->IBSUF.VTrib, C("0.6"));  // 0.60433
  EXPECT_EQ(r->IBSMun.VBC, C("604.33"));
  EXPECT_EQ(r->CBS.VTrib, C("5.44"));  // 5.43897
  EXPECT_TRUE(r->TribRegular.Aplicavel);
  EXPECT_EQ(r->TribRegular.VTribRegCBS, C("5.44"));
  // The sum is 501.71. The withheld 15 of IRRF and the regular-taxation CBS are left out because
  // they are not part of the total; IPI is in it although it was not taken out of the IBS and CBS
  // base.
  EXPECT_EQ(r->TotalTributos(),
            C("100") + C("180") + C("73.17") + C("16.5") + C("76") + C("50") + C("0.6") + C("5.44"));
}

// Each row puts 1 in a field of an otherwise zero result, so the total is 1 only if that field is
// counted exactly once. The two flags are the expectations for TotalTributos and
// TotalTributosPorFora; no row is in the second without being in the first. A new amount field
// needs a row here to pin down which totals it enters.
TEST_F(MotorFiscal, Totals) {
  struct Caso {
    const char* nome;
    void (*por)(TResultadoFiscal&);
    bool total;
    bool porFora;
  };
  const Caso casos[] = {
      {"ICMS", [](TResultadoFiscal& r) { r.ICMS.VICMS = C("1"); }, true, false},
      {"ICMS mono", [](TResultadoFiscal& r) { r.ICMSMono.VICMSMono = C("1"); }, true, false},
      {"ICMS mono reten", [](TResultadoFiscal& r) { r.ICMSMono.VICMSMonoReten = C("1"); }, true, true},
      {"ST", [](TResultadoFiscal& r) { r.ST.VICMSST = C("1"); }, true, true},
      {"FCP", [](TResultadoFiscal& r) { r.FCP.VFCP = C("1"); }, true, false},
      {"FCP-ST", [](TResultadoFiscal& r) { r.FCP.VFCPST = C("1"); }, true, true},
      {"DIFAL dest", [](TResultadoFiscal& r) { r.DIFAL.VICMSUFDest = C("1"); }, true, true},
      {"DIFAL remet", [](TResultadoFiscal& r) { r.DIFAL.VICMSUFRemet = C("1"); }, true, false},
      {"DIFAL FCP", [](TResultadoFiscal& r) { r.DIFAL.VFCPUFDest = C("1"); }, true, true},
      {"IPI", [](TResultadoFiscal& r) { r.IPI.VIPI = C("1"); }, true, true},
      {"PIS", [](TResultadoFiscal& r) { r.PIS.VPIS = C("1"); }, true, false},
      {"COFINS", [](TResultadoFiscal& r) { r.COFINS.VCOFINS = C("1"); }, true, false},
      {"ISS", [](TResultadoFiscal& r) { r.ISS.VISS = C("1"); }, true, false},
      {"IS", [](TResultadoFiscal& r) { r.Seletivo.VIS = C("1"); }, true, true},
      {"IBS UF", [](TResultadoFiscal& r) { r.IBSUF.VTrib = C("1"); }, true, true},
      {"IBS Mun", [](TResultadoFiscal& r) { r.IBSMun.VTrib = C("1"); }, true, true},
      {"CBS", [](TResultadoFiscal& r) { r.CBS.VTrib = C("1"); }, true, true},
      {"ICMS mono ret", [](TResultadoFiscal& r) { r.ICMSMono.VICMSMonoRet = C("1"); }, false, false},
      {"ICMS deson", [](TResultadoFiscal& r) { r.ICMS.VICMSDeson = C("1"); }, false, false},
      {"ICMS efet", [](TResultadoFiscal& r) { r.ICMSRet.VICMSEfet = C("1"); }, false, false},
      {"IBS/CBS mono",
       [](TResultadoFiscal& r) {
         // Three fields are set together because none of them may reach a total; the result must
         // still be 0.
         r.IBSCBSMono.Padrao.VIBSMono = r.IBSCBSMono.VTotIBSMonoItem = r.IBSCBSMono.VTotCBSMonoItem = C("1");
       },
       false, false},
      {"regular", [](TResultadoFiscal& r) { r.TribRegular.VTribRegCBS = C("1"); }, false, false},
      {"withheld", [](TResultadoFiscal& r) { r.TribRetido.VRetTotal = r.TribRetido.VRetIRRF = C("1"); }, false, false},
      {"credit", [](TResultadoFiscal& r) { r.PIS.VCredito = C("1"); }, false, false},
  };
  for (const Caso& c : casos) {
    TResultadoFiscal r;
    c.por(r);
    EXPECT_EQ(r.TotalTributos(), c.total ? C("1") : C("0")) << c.nome;
    EXPECT_EQ(r.TotalTributosPorFora(), c.porFora ? C("1") : C("0")) << c.nome;
  }
  TResultadoFiscal r;
  r.PIS.VCredito = C("1.5");
  r.COFINS.VCredito = C("7");
  EXPECT_EQ(r.TotalCreditos(), C("8.5"));
}

// The provider's own message has to survive up to the caller, whichever of the three lookups
// fails.
TEST_F(MotorFiscal, ProviderErrorsReachTheCallerWithoutAResult) {
  op.Tributos = {tiICMS, tiIBSCBS};
  for (const char* onde : {"cst", "classtrib", "aliquota"}) {
    prov->falharEm = onde;
    // Declared outside the try so it can be examined afterwards: when Calcular throws, the
    // assignment does not happen and the pointer stays null.
    std::unique_ptr<TResultadoFiscal> r;
    try {
      r = TMotorFiscal(prov).Calcular(item, emit, dest, op);
      // Records the failure without leaving the test, so the remaining lookups are still tried.
      ADD_FAILURE() << "no error for " << onde;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("connection lost"), std::string::npos) << e.what();
    }
    EXPECT_EQ(r, nullptr);
  }
}

// A missing provider is an error only once a reform tax has a classification to look up. Both
// tiIBSCBS and tiIS must raise it, even with ICMS selected beside them.
TEST_F(MotorFiscal, ReformTaxesWithoutAProvider) {
  TMotorFiscal motor;
  for (TTipoImposto t : {tiIBSCBS, tiIS}) {
    op.Tributos = {tiICMS, t};
    EXPECT_THROW((void)motor.Calcular(item, emit, dest, op), EMotorFiscal) << int(t);
  }
  // Without a classification nothing needs the provider.
  item.Reforma.CClassTrib = "";
  op.Tributos = {tiICMS, tiIS, tiIBSCBS};
  auto r = motor.Calcular(item, emit, dest, op);
  EXPECT_EQ(r->ICMS.VICMS, C("180"));
  EXPECT_EQ(r->IBSUF, TResImpostoRT{});
}

TEST_F(MotorFiscal, RunsAreIndependentAndInputsUntouched) {
  TMotorFiscal motor(prov);
  const TItemFiscal antes = item;
  auto a = motor.Calcular(item, emit, dest, op);
  auto b = motor.Calcular(item, emit, dest, op);
  // Both results are still alive here, so their addresses must differ; had the first been
  // released, its memory could have been reused.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(*a, *b);
  EXPECT_EQ(*a, *TMotorFiscal::Executar(item, emit, dest, op, prov));
  EXPECT_EQ(item.VProd, antes.VProd);
  EXPECT_EQ(item.ICMS.CstCsosn, antes.ICMS.CstCsosn);

  TItemFiscal outro = item;  // an engine serves any number of items
  outro.VProd = C("500");
  // 18% of 500 is 90, so nothing of the earlier 1000 item remains in the engine.
  EXPECT_EQ(motor.Calcular(outro, emit, dest, op)->ICMS.VICMS, C("90"));
}

TEST_F(MotorFiscal, ARunAsksTheProviderOnceForTheItemsRulesAndRates) {
  // The reform calculators share what the provider answered for the item within
  // a run; the next run asks again.
  struct Contador : teste::ProvedorRegrasMemoria {
    // Counts by lookup name and code. Each override counts and then delegates to the in-memory
    // provider, so the answers are the same as without counting.
    std::map<std::string, int> perguntas;
    TRegraCST ObterCST(const std::string& c) override {
      ++perguntas["cst " + c];
      return ProvedorRegrasMemoria::ObterCST(c);
    }
    TRegraClassTrib ObterClassTrib(const std::string& c) override {
      ++perguntas["classtrib " + c];
      return ProvedorRegrasMemoria::ObterClassTrib(c);
    }
    TAliquotasRT ObterAliquotasVigentes(vx::TDateTime d, const std::string& uf, const std::string& mun) override {
      ++perguntas["aliquotas"];
      return ProvedorRegrasMemoria::ObterAliquotasVigentes(d, uf, mun);
    }
  };
  auto contador = std::make_shared<Contador>();
  contador->csts = prov->csts;
  contador->classes = prov->classes;
  op.Tributos = TTributos::Todos();
  TMotorFiscal motor(contador);
  const auto r = motor.Calcular(item, emit, dest, op);
  // The reference run uses the fixture's provider, not the counting one, so it adds nothing to the
  // counts checked below.
  EXPECT_EQ(*r, *TMotorFiscal::Executar(item, emit, dest, op, prov));
  // CST 000 is asked twice, once for class 000002 and once for the regular class 000001, which
  // share it. Rates are asked once although several calculators use them. Comparing the whole map
  // also catches a lookup that is not listed.
  const std::map<std::string, int> esperado = {
      {"classtrib 000002", 1}, {"cst 000", 2}, {"classtrib 000001", 1}, {"aliquotas", 1}};
  EXPECT_EQ(contador->perguntas, esperado);  // the regular regime's own code and CST are asked apart
  (void)motor.Calcular(item, emit, dest, op);
  EXPECT_EQ(contador->perguntas["classtrib 000002"], 2);
  EXPECT_EQ(contador->perguntas["aliquotas"], 2);
}

TEST_F(MotorFiscal, ResultsMadeAndDroppedOnDifferentThreads) {
  // Results keep their memory for the next ones of the same thread; one freed on
  // another thread, or after its thread ended, is as good as any other.
  TMotorFiscal motor(prov);
  // A copy by value, so it does not depend on the result memory that is recycled during the test.
  const TResultadoFiscal esperado = *motor.Calcular(item, emit, dest, op);
  std::vector<std::unique_ptr<TResultadoFiscal>> feitos;
  // Each thread is joined before the vector is touched again, so feitos needs no lock.
  std::thread([&] {
    for (int i = 0; i < 20; ++i) feitos.push_back(motor.Calcular(item, emit, dest, op));
    feitos.resize(10);  // ten go back to this thread's reserve before it ends
  }).join();
  for (int i = 0; i < 20; ++i) feitos.push_back(motor.Calcular(item, emit, dest, op));
  // Frees 30 results on a third thread: ten made on a thread that has ended and twenty made on the
  // main one. The next batch is then made on the main thread and checked.
  std::thread([&] { feitos.clear(); }).join();
  for (int i = 0; i < 20; ++i) feitos.push_back(motor.Calcular(item, emit, dest, op));
  for (const auto& r : feitos) EXPECT_EQ(*r, esperado);
}

// Other tests lean on these defaults: the normal regime lets code "00" select TCalculoICMS00, and
// the DIFAL settings shape its expected amount.
TEST(MotorFiscalDefaults, FreshObjects) {
  TItemFiscal item;
  EXPECT_TRUE(item.FreteCompoeBase);
  EXPECT_EQ(item.ST.ModalidadeBCST, mbMargemValorAgregado);
  EXPECT_EQ(item.IPI.Modo, miPercentual);
  EXPECT_EQ(item.PISCOFINS.Regime, rpcNaoCumulativo);
  EXPECT_EQ(item.Retencoes.Piso, C("10"));
  EXPECT_EQ(item.DIFAL.PPartilhaDestino, C("100"));
  EXPECT_TRUE(item.DIFAL.BaseDupla);
  TPerfilFiscal p;
  EXPECT_EQ(p.Regime, rtNormal);
  EXPECT_TRUE(p.Contribuinte);
  TOperacaoFiscal op;
  EXPECT_EQ(op.Finalidade, foRevenda);
  for (TTipoImposto t : {tiIPI, tiICMS, tiDIFAL, tiPISCOFINS, tiISS, tiIS, tiIBSCBS})
    EXPECT_TRUE(op.Tributos.Contem(t));
  // Withholdings must be selected explicitly, so fixture tests that leave op.Tributos alone do not
  // compute them even though the item has an IRRF rate.
  EXPECT_FALSE(op.Tributos.Contem(tiRetencoes));
}

}  // namespace
}  // namespace tax
