/*
 * Checks that describing a calculation through the chained builder gives the same result as
 * filling the item, party and operation objects by hand. NovoCalculo hands out a builder whose
 * Item, Emitente, Destinatario and Operacao sections lead to one another, and Calcular runs the
 * engine on what has been collected. The collected objects survive a run, so a test can change one
 * field and calculate again. Setters are checked by reading the item back through Bruto, without
 * running the engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ProvedorRegrasMemoria.h"
#include "tax/EMotorFiscal.h"
#include "tax/IDestinatarioBuilder.h"
#include "tax/IEmitenteBuilder.h"
#include "tax/IItemBuilder.h"
#include "tax/IOperacaoBuilder.h"
#include "tax/TMotorFiscal.h"

namespace tax {
namespace {

using teste::C;

// One classification and its CST without reduction or deferral are enough for IBS and CBS to be
// computed; rates stay at the provider's defaults.
std::shared_ptr<teste::ProvedorRegrasMemoria> Provedor() {
  auto prov = std::make_shared<teste::ProvedorRegrasMemoria>();
  TRegraCST cst;
  cst.Cst = "000";
  cst.IndIBSCBS = true;
  prov->AdicionarCST(cst);
  TRegraClassTrib cl;
  cl.CClassTrib = "000001";
  cl.Cst = "000";
  prov->AdicionarClasse(cl);
  return prov;
}

// Bruto hands the builder's own item to the procedure. The local is captured by reference, so this
// relies on the procedure having run by the time Bruto returns.
TItemFiscal ItemDe(IFiscalNav& b) {
  TItemFiscal copia;
  b.Item().Bruto([&copia](TItemFiscal& i) { copia = i; });
  return copia;
}

// Each setter writes its own field(s) and nothing else.
TEST(FiscalBuilder, ItemSetters) {
  // Each case states the same change twice: once through the builder and once on a plain item.
  struct Caso {
    const char* nome;
    std::function<void(IItemBuilder&)> definir;
    std::function<void(TItemFiscal&)> esperado;
  };
  // Two different values are used so that swapped arguments show up in the setters that take a
  // quantity and a rate.
  const Currency v = C("12.34"), w = C("5.6");
  const std::vector<Caso> casos = {
      {"VProd", [&](IItemBuilder& b) { b.VProd(v); }, [&](TItemFiscal& i) { i.VProd = v; }},
      {"Quantidade", [&](IItemBuilder& b) { b.Quantidade(v); }, [&](TItemFiscal& i) { i.Quantidade = v; }},
      {"Frete", [&](IItemBuilder& b) { b.Frete(v); }, [&](TItemFiscal& i) { i.VFrete = v; }},
      {"Seguro", [&](IItemBuilder& b) { b.Seguro(v); }, [&](TItemFiscal& i) { i.VSeg = v; }},
      {"Outras", [&](IItemBuilder& b) { b.Outras(v); }, [&](TItemFiscal& i) { i.VOutro = v; }},
      {"Desconto", [&](IItemBuilder& b) { b.Desconto(v); }, [&](TItemFiscal& i) { i.VDesc = v; }},
      {"ImpostoImportacao", [&](IItemBuilder& b) { b.ImpostoImportacao(v); }, [&](TItemFiscal& i) { i.VII = v; }},
      {"Servico", [&](IItemBuilder& b) { b.Servico(v); }, [&](TItemFiscal& i) { i.VServ = v; }},
      {"Origem", [&](IItemBuilder& b) { b.Origem("1"); }, [&](TItemFiscal& i) { i.Origem = "1"; }},
      {"Cst", [&](IItemBuilder& b) { b.Cst("20"); }, [&](TItemFiscal& i) { i.ICMS.CstCsosn = "20"; }},
      {"AliqICMS", [&](IItemBuilder& b) { b.AliqICMS(v); }, [&](TItemFiscal& i) { i.ICMS.PICMS = v; }},
      {"ReducaoICMS", [&](IItemBuilder& b) { b.ReducaoICMS(v); }, [&](TItemFiscal& i) { i.ICMS.PReducaoICMS = v; }},
      {"Desoneracao", [&](IItemBuilder& b) { b.Desoneracao(7); },
       [&](TItemFiscal& i) { i.ICMS.MotivoDesoneracao = 7; }},
      {"BaseICMS", [&](IItemBuilder& b) { b.BaseICMS(v); },
       [&](TItemFiscal& i) {
         // One call has to write both fields: the flag is what tells an informed base of 0 from no
         // informed base.
         i.ICMS.BaseICMSInformada = true;
         i.ICMS.VBCICMSInformada = v;
       }},
      {"DestacaICMSSimples", [&](IItemBuilder& b) { b.DestacaICMSSimples(true); },
       [&](TItemFiscal& i) { i.Devolucao.DestacaICMSProprioSN = true; }},
      {"ICMSInformado", [&](IItemBuilder& b) { b.ICMSInformado(v); },
       [&](TItemFiscal& i) {
         // As with the base, the amount and the flag that puts it to use belong together.
         i.Devolucao.UsarVICMSInformado = true;
         i.Devolucao.VICMSInformado = v;
       }},
      {"STInformado", [&](IItemBuilder& b) { b.STInformado(v); },
       [&](TItemFiscal& i) {
         i.Devolucao.UsarVICMSSTInformado = true;
         i.Devolucao.VICMSSTInformado = v;
       }},
      {"FCP", [&](IItemBuilder& b) { b.FCP(v, true); },
       [&](TItemFiscal& i) {
         i.ICMS.PFCP = v;
         i.ICMS.CalculaFCP = true;
       }},
      {"MVA", [&](IItemBuilder& b) { b.MVA(v); }, [&](TItemFiscal& i) { i.ST.PMVA = v; }},
      {"AliqInterestadual", [&](IItemBuilder& b) { b.AliqInterestadual(v); },
       [&](TItemFiscal& i) { i.ICMS.PICMSInterestadual = v; }},
      {"AliqInternaDestino", [&](IItemBuilder& b) { b.AliqInternaDestino(v); },
       [&](TItemFiscal& i) { i.ICMS.PICMSInternaDestino = v; }},
      {"FCPST", [&](IItemBuilder& b) { b.FCPST(v); }, [&](TItemFiscal& i) { i.ST.PFCPST = v; }},
      {"AliqICMSST", [&](IItemBuilder& b) { b.AliqICMSST(v); }, [&](TItemFiscal& i) { i.ST.PICMSST = v; }},
      {"IPI", [&](IItemBuilder& b) { b.IPI(v); }, [&](TItemFiscal& i) { i.IPI.PIPI = v; }},
      {"IPIPorUnidade", [&](IItemBuilder& b) { b.IPIPorUnidade(v); },
       [&](TItemFiscal& i) {
         // Setting the unit value also selects the mode; otherwise the item would still be charged
         // by percentage.
         i.IPI.Modo = miPorUnidade;
         i.IPI.VPorUnidade = v;
       }},
      {"ReducaoIPI", [&](IItemBuilder& b) { b.ReducaoIPI(v); }, [&](TItemFiscal& i) { i.IPI.PReducao = v; }},
      {"CstIPI", [&](IItemBuilder& b) { b.CstIPI("50"); }, [&](TItemFiscal& i) { i.IPI.Cst = "50"; }},
      {"Pis", [&](IItemBuilder& b) { b.Pis("01", v); },
       [&](TItemFiscal& i) {
         i.PISCOFINS.CstPis = "01";
         i.PISCOFINS.PPIS = v;
       }},
      {"Cofins", [&](IItemBuilder& b) { b.Cofins("02", v); },
       [&](TItemFiscal& i) {
         // COFINS has its own code and rate, so this call must leave those of PIS untouched.
         i.PISCOFINS.CstCofins = "02";
         i.PISCOFINS.PCOFINS = v;
       }},
      {"BasePisCofins", [&](IItemBuilder& b) { b.BasePisCofins(v); },
       [&](TItemFiscal& i) {
         // The informed base is a single pair of fields for PIS and COFINS, which share their
         // base.
         i.PISCOFINS.BaseInformada = true;
         i.PISCOFINS.VBCInformada = v;
       }},
      {"AbaterICMSPisCofins", [&](IItemBuilder& b) { b.AbaterICMSPisCofins(true); },
       [&](TItemFiscal& i) { i.PISCOFINS.AbaterICMS = true; }},
      {"AliqISS", [&](IItemBuilder& b) { b.AliqISS(v); }, [&](TItemFiscal& i) { i.ISS.PISS = v; }},
      {"CClassTrib", [&](IItemBuilder& b) { b.CClassTrib("000001"); },
       [&](TItemFiscal& i) { i.Reforma.CClassTrib = "000001"; }},
      {"DescontoCondicional", [&](IItemBuilder& b) { b.DescontoCondicional(v); },
       [&](TItemFiscal& i) { i.VDescCondicional = v; }},
      {"FreteCompoeBase", [&](IItemBuilder& b) { b.FreteCompoeBase(false); },
       [&](TItemFiscal& i) { i.FreteCompoeBase = false; }},
      {"DiferimentoICMS", [&](IItemBuilder& b) { b.DiferimentoICMS(v); },
       [&](TItemFiscal& i) { i.ICMS.PDiferimentoICMS = v; }},
      {"CredSimples", [&](IItemBuilder& b) { b.CredSimples(v); }, [&](TItemFiscal& i) { i.ICMS.PCredSN = v; }},
      {"ReducaoBaseST", [&](IItemBuilder& b) { b.ReducaoBaseST(v); }, [&](TItemFiscal& i) { i.ST.PReducaoBaseST = v; }},
      {"DifalBaseDupla", [&](IItemBuilder& b) { b.DifalBaseDupla(false); },
       [&](TItemFiscal& i) { i.DIFAL.BaseDupla = false; }},
      {"AliqPisPorUnidade", [&](IItemBuilder& b) { b.AliqPisPorUnidade(v); },
       [&](TItemFiscal& i) { i.PISCOFINS.VPisPorUnidade = v; }},
      {"AliqCofinsPorUnidade", [&](IItemBuilder& b) { b.AliqCofinsPorUnidade(v); },
       [&](TItemFiscal& i) { i.PISCOFINS.VCofinsPorUnidade = v; }},
      {"RetPIS", [&](IItemBuilder& b) { b.RetPIS(v); }, [&](TItemFiscal& i) { i.Retencoes.PRetPIS = v; }},
      {"RetCOFINS", [&](IItemBuilder& b) { b.RetCOFINS(v); }, [&](TItemFiscal& i) { i.Retencoes.PRetCOFINS = v; }},
      {"RetCSLL", [&](IItemBuilder& b) { b.RetCSLL(v); }, [&](TItemFiscal& i) { i.Retencoes.PRetCSLL = v; }},
      {"RetIRRF", [&](IItemBuilder& b) { b.RetIRRF(v); }, [&](TItemFiscal& i) { i.Retencoes.PRetIRRF = v; }},
      {"MonofasicoICMS", [&](IItemBuilder& b) { b.MonofasicoICMS(v, w); },
       [&](TItemFiscal& i) {
         i.Mono.QBCMonoICMS = v;
         i.Mono.AdRemICMS = w;
       }},
      {"MonofasicoICMSReten", [&](IItemBuilder& b) { b.MonofasicoICMSReten(v, w); },
       [&](TItemFiscal& i) {
         // The Reten and Ret pairs have nearly the same names but are separate fields; a setter
         // that writes the wrong pair fails its case.
         i.Mono.QBCMonoRetenICMS = v;
         i.Mono.AdRemICMSReten = w;
       }},
      {"MonofasicoICMSRet", [&](IItemBuilder& b) { b.MonofasicoICMSRet(v, w); },
       [&](TItemFiscal& i) {
         i.Mono.QBCMonoRetICMS = v;
         i.Mono.AdRemICMSRet = w;
       }},
      {"DiferimentoICMSMono", [&](IItemBuilder& b) { b.DiferimentoICMSMono(v); },
       [&](TItemFiscal& i) { i.Mono.PDifICMSMono = v; }},
      {"DeduzICMSProprioST", [&](IItemBuilder& b) { b.DeduzICMSProprioST(v); },
       [&](TItemFiscal& i) {
         // The call gives a rate and also switches on the deduction itself.
         i.ST.DeduzICMSProprioST = true;
         i.ST.PICMSProprioST = v;
       }},
  };
  // A fresh builder for each case keeps earlier setters out of it. The expected item starts from
  // the defaults and gets one change, and the whole item is compared, so a missing write and a
  // stray write both fail. A case whose value equals the default could not detect a missing write.
  for (const Caso& c : casos) {
    // The engine is a temporary that is gone after this statement, so the builder has to hold
    // whatever it needs by itself.
    auto b = TMotorFiscal().NovoCalculo();
    c.definir(b->Item());
    TItemFiscal esperado;
    c.esperado(esperado);
    EXPECT_TRUE(ItemDe(*b) == esperado) << c.nome;
  }
}

// Fills values for several taxes at once, because a field that the builder loses can only be
// noticed if some result depends on it.
TEST(FiscalBuilder, SameResultAsFilledObjects) {
  auto prov = Provedor();
  TItemFiscal item;
  item.VProd = C("1000");
  item.VFrete = C("50");
  item.VDesc = C("10");
  item.ICMS.CstCsosn = "10";
  item.ICMS.PICMS = C("12");
  item.ICMS.PICMSInterestadual = C("12");
  item.ICMS.PICMSInternaDestino = C("18");
  item.ST.PMVA = C("40");
  item.ST.PICMSST = C("18");
  item.IPI.Cst = "50";
  item.IPI.PIPI = C("5");
  item.PISCOFINS.CstPis = "01";
  item.PISCOFINS.PPIS = C("1.65");
  item.PISCOFINS.CstCofins = "01";
  item.PISCOFINS.PCOFINS = C("7.6");
  item.PISCOFINS.AbaterICMS = true;
  item.Reforma.CClassTrib = "000001";
  item.DIFAL.PFCPDestino = C("2");
  TPerfilFiscal emit, dest;
  emit.UF = "SP";
  emit.CodMunicipio = "3550308";
  dest.UF = "RJ";
  dest.CodMunicipio = "3304557";
  dest.ConsumidorFinal = true;
  dest.Contribuinte = false;
  TOperacaoFiscal op;
  op.TipoDocumento = tdCTe;
  op.Finalidade = foConsumoFinal;
  op.Cfop = "6353";
  op.DataEmissao = vx::TDateTime::Encode(2026, 2, 1);
  op.Interestadual = true;
  op.Tributos = TTributos::Todos();

  // The expected result comes from the engine too, so this test proves equal inputs and not
  // correct amounts; the amounts are checked in the tests of the single taxes.
  auto esperado = TMotorFiscal(prov).Calcular(item, emit, dest, op);
  auto b = TMotorFiscal(prov).NovoCalculo();
  b->Item()
      .VProd(C("1000"))
      .Frete(C("50"))
      .Desconto(C("10"))
      .Cst("10")
      .AliqICMS(C("12"))
      .AliqInterestadual(C("12"))
      .AliqInternaDestino(C("18"))
      .MVA(C("40"))
      .AliqICMSST(C("18"))
      .CstIPI("50")
      .IPI(C("5"))
      .Pis("01", C("1.65"))
      .Cofins("01", C("7.6"))
      .AbaterICMSPisCofins(true)
      .CClassTrib("000001")
      .Bruto([](TItemFiscal& i) { i.DIFAL.PFCPDestino = C("2"); })
      .Emitente()
      .UF("SP")
      .Municipio("3550308")
      .Destinatario()
      .DestUF("RJ")
      .DestMunicipio("3304557")
      .ConsumidorFinal(true)
      .Contribuinte(false)
      .Operacao()
      .Documento(tdCTe)
      .Finalidade(foConsumoFinal)
      .Cfop("6353")
      .DataEmissao(vx::TDateTime::Encode(2026, 2, 1))
      .Interestadual(true)
      .Tributos(TTributos::Todos());
  auto obtido = b->Calcular();
  EXPECT_EQ(*obtido, *esperado);
  EXPECT_NE(obtido->DIFAL.VICMSUFDest, C("0"));  // the recipient's flags went through
  // Two results without any ST would also be equal, so the amount must be shown to be there.
  EXPECT_NE(obtido->ST.VICMSST, C("0"));
  // The provider remembers its last query, and the builder ran last, so these are the values that
  // the builder passed on.
  EXPECT_EQ(prov->ultimaUF, "RJ");
  EXPECT_EQ(prov->ultimoMun, "3304557");

  // The issuer's regime goes through too.
  item.ICMS.CstCsosn = "101";
  item.ICMS.PCredSN = C("2");
  emit.Regime = rtSimplesNacional;
  // The builder is changed in step with the objects above. Only these fields are given again; the
  // rest is still there from the first run.
  b->Item().Cst("101").CredSimples(C("2")).Emitente().Regime(rtSimplesNacional);
  EXPECT_EQ(*b->Calcular(), *TMotorFiscal(prov).Calcular(item, emit, dest, op));
}

// The setter table cannot show this, because a new item is in percentage mode already. IPI has to
// set the mode back, or the 10% would be ignored in favor of the unit value, which merely stays
// stored.
TEST(FiscalBuilder, IpiAfterPerUnitSwitchesBackAndKeepsTheAmount) {
  auto b = TMotorFiscal().NovoCalculo();
  b->Item().IPIPorUnidade(C("1.5")).IPI(C("10"));
  const TItemFiscal i = ItemDe(*b);
  EXPECT_EQ(i.IPI.Modo, miPercentual);
  EXPECT_EQ(i.IPI.PIPI, C("10"));
  EXPECT_EQ(i.IPI.VPorUnidade, C("1.5"));
}

// Each run returns an object of its own with the same content, so nothing from the first run may
// add up in the second. The default tax set covers ICMS and CBS: 1000 - 180 = 820, and 0.9% of
// that is 7.38.
TEST(FiscalBuilder, TwoRunsGiveEqualDistinctResults) {
  auto b = TMotorFiscal(Provedor()).NovoCalculo();
  b->Item().VProd(C("1000")).Cst("00").AliqICMS(C("18")).CClassTrib("000001");
  auto a = b->Calcular();
  auto c = b->Calcular();
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(*a, *c);
  EXPECT_EQ(a->ICMS.VICMS, C("180"));
  EXPECT_EQ(a->CBS.VTrib, C("7.38"));
  b->Item().VProd(C("500"));  // the objects stay and can be changed
  EXPECT_EQ(b->Calcular()->ICMS.VICMS, C("90"));
}

// A provider is needed only when IBS/CBS is in the tax set and the item has a classification code.
// The first run passes because there is no code, and the last one because the set is narrowed to
// ICMS while the code stays.
TEST(FiscalBuilder, WithoutProvider) {
  auto b = TMotorFiscal().NovoCalculo();
  b->Item().VProd(C("1000")).Cst("00").AliqICMS(C("18"));
  EXPECT_EQ(b->Calcular()->ICMS.VICMS, C("180"));
  b->Item().CClassTrib("000001");
  // The failed run must leave the builder usable, since it goes on calculating below.
  EXPECT_THROW((void)b->Calcular(), EMotorFiscal);
  b->Operacao().Tributos({tiICMS});
  EXPECT_EQ(b->Calcular()->ICMS.VICMS, C("180"));
}

// An empty procedure must neither be called nor disturb what the chain has set before it.
TEST(FiscalBuilder, BrutoWithoutProcedureIsIgnored) {
  auto b = TMotorFiscal().NovoCalculo();
  b->Item().VProd(C("1")).Bruto(nullptr);
  EXPECT_EQ(ItemDe(*b).VProd, C("1"));
}

}  // namespace
}  // namespace tax
