// The reader's rules for the content groups on small documents made for each:
// normal content, modals, complement, annulment, substitution, collection,
// GTV-e and CT-e Simplificado, malformed numbers, text, and hostile input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LeituraCTe.h"
#include "dfe/base/EZORoException.h"
#include "dfe/util/EConvertError.h"
#include "dfe/xml/EZORoXmlException.h"

namespace cte {
namespace {

using teste::Data;
using teste::Doc;
using teste::Falha;
using teste::Ide;
using teste::kNs;
using teste::Leitura;
using teste::Lido;
using teste::Moeda;
using teste::Prot;

// ---- normal content ----------------------------------------------------------

TEST(LeitorNormal, DocumentUnitsAndSealsLandUnderTheElementThatHoldsThem) {
  // Two infNF and two infNFe. Only the second infNF has a transport unit, and that unit holds a
  // cargo unit with two seals, so a list filled at the wrong level of nesting would show in the
  // counts below.
  auto l = Lido(Doc(
      "<infCTeNorm><infDoc><infNF><mod>01</mod><dEmi>2025-02-01</dEmi><nPeso>12,5</nPeso></infNF><infNF><mod>04"
      "</mod><infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC</idUnidTransp><infUnidCarga>"
      "<tpUnidCarga>1</tpUnidCarga><lacUnidCarga><nLacre>L1</nLacre></lacUnidCarga><lacUnidCarga><nLacre>L2"
      "</nLacre></lacUnidCarga></infUnidCarga></infUnidTransp></infNF><infNFe><chNFe>K1</chNFe></infNFe><infNFe>"
      "<chave>K2</chave><chNFe>K3</chNFe></infNFe></infDoc></infCTeNorm>"));
  const TInfDoc& d = l->cte().infCTeNorm.infDoc;
  ASSERT_EQ(d.infNF.Count(), 2);
  EXPECT_EQ(d.infNF[0].modelo, moNF011AAvulsa);
  // The document writes the weight as "12,5": a decimal comma is accepted and gives the same value
  // as a point.
  EXPECT_EQ(d.infNF[0].nPeso, Moeda("12.5"));
  EXPECT_EQ(d.infNF[0].infUnidTransp.Count(), 0);
  EXPECT_EQ(d.infNF[1].modelo, moNFProdutor);
  ASSERT_EQ(d.infNF[1].infUnidTransp.Count(), 1);
  ASSERT_EQ(d.infNF[1].infUnidTransp[0].infUnidCarga.Count(), 1);
  ASSERT_EQ(d.infNF[1].infUnidTransp[0].infUnidCarga[0].lacUnidCarga.Count(), 2);
  EXPECT_EQ(d.infNF[1].infUnidTransp[0].infUnidCarga[0].lacUnidCarga[1].nLacre, "L2");
  // The cargo unit sits inside the transport unit, so the invoice's own list of cargo units must
  // stay empty.
  EXPECT_EQ(d.infNF[1].infUnidCarga.Count(), 0);
  ASSERT_EQ(d.infNFe.Count(), 2);
  EXPECT_EQ(d.infNFe[0].chave, "K1");
  // chave wins when both elements are present (K2 over K3); the first entry has only chNFe and
  // falls back on it, giving K1.
  EXPECT_EQ(d.infNFe[1].chave, "K2");
}

TEST(LeitorNormal, StrictCodesOfTheTransportedDocumentsStopTheRead) {
  // Each pair is a document group and the exact message it must raise. The message ends with the
  // text as read, so the missing mod of the first case leaves nothing after the colon.
  const std::pair<std::string, std::string> casos[] = {
      {"<infNF></infNF>", "Valor string inválido para TzcteModeloNF: "},
      {"<infNF><mod>02</mod></infNF>", "Valor string inválido para TzcteModeloNF: 02"},
      {"<infNFe><chave>K</chave><infUnidTransp><tpUnidTransp>8</tpUnidTransp></infUnidTransp></infNFe>",
       "Valor string inválido para TUnidTransp: 8"},
      {"<infNFe><chave>K</chave><infUnidCarga><tpUnidCarga>5</tpUnidCarga></infUnidCarga></infNFe>",
       "Valor string inválido para TUnidCarga: 5"}};
  for (const auto& [doc, mensagem] : casos) {
    Leitura l(Doc("<infCTeNorm><infDoc>" + doc + "</infDoc></infCTeNorm>"));
    EXPECT_EQ(Falha<dfe::EZORoException>(l), mensagem);
  }
}

// Two reads into the same model show which lists the reader empties first and which it only
// appends to. A caller that reads again into a model already filled gets the seg and infGTVe
// entries twice.
TEST(LeitorNormal, ReadingTwiceKeepsClearedListsAndDoublesTheAppendedOnes) {
  Leitura l(Doc(
      "<infCTeNorm><infCarga><infQ><cUnid>03</cUnid><qCarga>1234.5678</qCarga></infQ></infCarga><infDoc><infNF>"
      "<mod>01</mod></infNF><infOutros><tpDoc>77</tpDoc></infOutros><infDCe><chave>D</chave></infDCe></infDoc>"
      "<docAnt><emiDocAnt><CPF>1</CPF><idDocAnt><idDocAntPap><tpDoc>13</tpDoc></idDocAntPap><idDocAntEle><chCTe>E"
      "</chCTe></idDocAntEle></idDocAnt></emiDocAnt></docAnt><seg><respSeg>5</respSeg></seg><veicNovos><chassi>C"
      "</chassi></veicNovos><infGTVe><chCTe>G</chCTe><Comp><tpComp>6</tpComp></Comp></infGTVe><infDocRef><nDoc>1"
      "</nDoc></infDocRef><infServVinc><infCTeMultimodal><chCTeMultimodal>M</chCTeMultimodal></infCTeMultimodal>"
      "</infServVinc></infCTeNorm>"));
  ASSERT_TRUE(l.leitor.LerXml());
  ASSERT_TRUE(l.leitor.LerXml());
  const TInfCTeNorm& n = l.cte().infCTeNorm;
  EXPECT_EQ(n.infCarga.infQ.Count(), 1);
  EXPECT_EQ(n.infCarga.infQ[0].cUnid, dfe::uUNIDADE);
  EXPECT_EQ(n.infCarga.infQ[0].qCarga, Moeda("1234.5678"));
  EXPECT_EQ(n.infDoc.infNF.Count(), 1);
  EXPECT_EQ(n.infDoc.infOutros.Count(), 1);
  // Code 77 does not stop the read but lands on tdDeclaracao, whereas a mod of 02 in infNF raises.
  EXPECT_EQ(n.infDoc.infOutros[0].tpDoc, tdDeclaracao);
  EXPECT_EQ(n.infDoc.infDCe.Count(), 1);
  EXPECT_EQ(n.docAnt.emiDocAnt.Count(), 1);
  EXPECT_EQ(n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntPap[0].tpDoc, daBL);
  EXPECT_EQ(n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe, "E");
  // The key was written as chCTe and goes only to the field of that name; chave is not filled from
  // it.
  EXPECT_EQ(n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave, "");
  EXPECT_EQ(n.veicNovos.Count(), 1);
  EXPECT_EQ(n.infDocRef.Count(), 1);
  EXPECT_EQ(n.infDocRef[0].dEmi, vx::TDateTime());
  EXPECT_EQ(n.infServVinc.infCTeMultimodal.Count(), 1);
  // One entry per read: the list is not emptied, so the second read adds a copy after the first.
  ASSERT_EQ(n.seg.Count(), 2);
  EXPECT_EQ(n.seg[1].respSeg, rsTomadorServico);
  ASSERT_EQ(n.infGTVe.Count(), 2);
  EXPECT_EQ(n.infGTVe[1].Comp[0].tpComp, tcOutros);
}

// Unlike the strict codes above, a bad cUnid surfaces as EConvertError. Numbers outside the table,
// a negative one, a letter and empty text are all refused; there is no fallback unit.
TEST(LeitorNormal, UnitCodeMustBeAUnitOfMeasure) {
  for (const char* codigo : {"06", "99", "-1", "x", ""}) {
    Leitura l(Doc(std::string("<infCTeNorm><infCarga><infQ><cUnid>") + codigo + "</cUnid></infQ></infCarga></infCTeNorm>"));
    EXPECT_NE(Falha<dfe::EConvertError>(l), "") << codigo;
  }
}

// ---- modals --------------------------------------------------------------------

TEST(LeitorModais, RoadGroupEmptiesItsListsAndReadsOlderLayoutVehicles) {
  Leitura l(Doc("<infCTeNorm><infModal><rodo><RNTRC>12345678</RNTRC></rodo></infModal></infCTeNorm>"));
  // Seeded before the read, so that the zero counts below prove clearing and not mere absence.
  l.cte().infCTeNorm.rodo.veic.New();
  l.cte().infCTeNorm.rodo.moto.New();
  // Belongs to a modal that the document does not hold: reading the road group must leave it
  // alone.
  l.cte().infCTeNorm.aereo.nOCA = "ANTES";
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().infCTeNorm.rodo.RNTRC, "12345678");
  EXPECT_EQ(l.cte().infCTeNorm.rodo.veic.Count(), 0);
  EXPECT_EQ(l.cte().infCTeNorm.rodo.moto.Count(), 0);
  EXPECT_EQ(l.cte().infCTeNorm.rodo.lota, ltNao);
  EXPECT_EQ(l.cte().infCTeNorm.aereo.nOCA, "ANTES");

  auto v = Lido(Doc(
      "<infCTeNorm><infModal><rodo><lota>1</lota><veic><cInt>0042</cInt><tara>1000</tara><tpProp>T</tpProp>"
      "<tpRod>03</tpRod><tpCar>02</tpCar><prop><CPF>111</CPF><tpProp>2</tpProp></prop></veic><moto><xNome>J"
      "</xNome><CPF>1</CPF></moto></rodo></infModal></infCTeNorm>",
      Ide(), "CTe", "2.00"));
  const TRodo& r = v->cte().infCTeNorm.rodo;
  EXPECT_EQ(r.lota, ltSim);
  ASSERT_EQ(r.veic.Count(), 1);
  // The leading zeros of "0042" are dropped, although the field is text.
  EXPECT_EQ(r.veic[0].cInt, "42");
  // Two elements share the name tpProp but not their codes: "T" on the vehicle and "2" on its
  // owner go to different enumerations.
  EXPECT_EQ(r.veic[0].tpProp, tpTerceiro);
  EXPECT_EQ(r.veic[0].tpRod, dfe::trCavaloMecanico);
  EXPECT_EQ(r.veic[0].Prop.CNPJCPF, "111");
  EXPECT_EQ(r.veic[0].Prop.tpProp, dfe::tpOutros);
  EXPECT_EQ(r.moto[0].xNome, "J");

  // tpCar is given but tpRod is missing. A vehicle without tpRod stops the read, and the message
  // ends with an empty value.
  Leitura semRodado(Doc("<infCTeNorm><infModal><rodo><veic><tpCar>02</tpCar></veic></rodo></infModal></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(semRodado), "Valor string inválido para TTipoRodado: ");
}

TEST(LeitorModais, WaterwayNavigationAirManifestPipelineTariff) {
  Leitura aquav(Doc("<infCTeNorm><infModal><aquav><xNavio>N</xNavio></aquav></infModal></infCTeNorm>"));
  // Set beforehand because the document has no tpNav: an absent element leaves the old value in
  // place, while an unlisted code, 2 in the next case, raises.
  aquav.cte().infCTeNorm.aquav.tpNav = dfe::tnCabotagem;
  ASSERT_TRUE(aquav.leitor.LerXml());
  EXPECT_EQ(aquav.cte().infCTeNorm.aquav.tpNav, dfe::tnCabotagem);
  Leitura nav(Doc("<infCTeNorm><infModal><aquav><tpNav>2</tpNav></aquav></infModal></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(nav), "Valor string inválido para TTipoNavegacao: 2");

  // Four elements have the local name cInfManu, but the third is in another namespace and is
  // skipped. 07, 01 and 99 remain, which puts 99 at index 2.
  auto aereo = Lido(Doc("<infCTeNorm><infModal><aereo><natCarga><cInfManu>07</cInfManu><cInfManu>01</cInfManu>"
                        "<x:cInfManu xmlns:x=\"urn:x\">99</x:cInfManu><cInfManu>99</cInfManu></natCarga></aereo>"
                        "</infModal></infCTeNorm>"));
  const TpInfManuCollection& m = aereo->cte().infCTeNorm.aereo.natCarga.cinfManu;
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m[0].nInfManu, imNR);
  EXPECT_EQ(m[2].nInfManu, imOUTRO);

  auto duto = Lido(Doc("<infCTeNorm><infModal><duto><vTar>0.123456</vTar></duto></infModal></infCTeNorm>"));
  // Money holds four decimals here: 0.123456 is rounded to 0.1235, not cut to 0.1234.
  EXPECT_EQ(duto->cte().infCTeNorm.duto.vTar, Moeda("0.1235"));
  EXPECT_EQ(duto->cte().infCTeNorm.duto.classDuto, tcdNenhum);
  Leitura classe(Doc("<infCTeNorm><infModal><duto><classDuto>4</classDuto></duto></infModal></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(classe), "Valor string inválido para TclassDuto: 4");
}

// The sending railways are written inside trafMut, yet the model keeps them in ferrov.ferroEnv,
// beside trafMut and not within it.
TEST(LeitorModais, RailSendersAreReadFromMutualTraffic) {
  auto l = Lido(Doc("<infCTeNorm><infModal><ferrov><tpTraf>1</tpTraf><trafMut><respFat>2</respFat><ferrEmi>1"
                    "</ferrEmi><vFrete>10</vFrete><ferroEnv><CNPJ>1</CNPJ><xNome>F</xNome><enderFerro><cMun>3550308"
                    "</cMun><CEP>01001000</CEP></enderFerro></ferroEnv></trafMut><fluxo>X</fluxo></ferrov></infModal>"
                    "</infCTeNorm>"));
  const TFerrov& f = l->cte().infCTeNorm.ferrov;
  EXPECT_EQ(f.trafMut.respFat, tmDestino);
  EXPECT_EQ(f.trafMut.vFrete, Moeda("10"));
  ASSERT_EQ(f.ferroEnv.Count(), 1);
  // "01001000" is held as an integer, so the leading zero is gone and whoever prints it has to pad
  // to eight digits.
  EXPECT_EQ(f.ferroEnv[0].enderFerro.CEP, 1001000);
}

// ---- complement, annulment, substitution, collection ----------------------------

TEST(LeitorGrupos, ComplementedKeysByLayout) {
  // The same three groups are read under two layouts. The one Doc uses by default collects all
  // three in infCteComp10; 3.00 keeps only the first, in the single infCteComp, and leaves the
  // list empty.
  const std::string tres = "<infCteComp><chCTe>A</chCTe></infCteComp><infCteComp><chCTe>B</chCTe></infCteComp>"
                           "<infCteComp><chCTe>C</chCTe></infCteComp>";
  auto v4 = Lido(Doc(tres));
  ASSERT_EQ(v4->cte().infCteComp10.Count(), 3);
  EXPECT_EQ(v4->cte().infCteComp10[2].chCTe, "C");
  EXPECT_EQ(v4->cte().infCteComp.chave, "");
  auto v3 = Lido(Doc(tres, Ide(), "CTe", "3.00"));
  EXPECT_EQ(v3->cte().infCteComp.chave, "A");
  EXPECT_EQ(v3->cte().infCteComp10.Count(), 0);
}

TEST(LeitorGrupos, AnnulmentOnlyForModel57AndSubstitution) {
  // The element is spelled chCte while the field is chCTe. With model 67 the field stays empty
  // even though the group is present.
  const std::string anu = "<infCteAnu><chCte>K</chCte><dEmi>2025-01-02</dEmi></infCteAnu>";
  EXPECT_EQ(Lido(Doc(anu))->cte().infCteAnu.chCTe, "K");
  EXPECT_EQ(Lido(Doc(anu, Ide("67")))->cte().infCteAnu.chCTe, "");

  auto sub = Lido(Doc("<infCTeNorm><infCteSub><chCte>S</chCte><tomaICMS><refNF><CPF>111</CPF><mod>01</mod><serie>001"
                      "</serie><valor>10</valor></refNF></tomaICMS></infCteSub></infCTeNorm>"));
  const TInfCteSub& s = sub->cte().infCTeNorm.infCteSub;
  EXPECT_EQ(s.chCte, "S");
  // Without indAlteraToma the answer is tiNao; 1 gives tiSim and 2 raises, as the cases below
  // show.
  EXPECT_EQ(s.indAlteraToma, dfe::tiNao);
  EXPECT_EQ(s.tomaICMS.refNF.CNPJCPF, "111");
  // A number in this group: "001" becomes 1.
  EXPECT_EQ(s.tomaICMS.refNF.serie, 1);
  EXPECT_EQ(s.tomaICMS.refNF.valor, Moeda("10"));
  EXPECT_EQ(Lido(Doc("<infCTeNorm><infCteSub><indAlteraToma>1</indAlteraToma></infCteSub></infCTeNorm>"))
                ->cte()
                .infCTeNorm.infCteSub.indAlteraToma,
            dfe::tiSim);
  Leitura ruim(Doc("<infCTeNorm><infCteSub><indAlteraToma>2</indAlteraToma></infCteSub></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(ruim), "Valor string inválido para TIndicador: 2");
}

TEST(LeitorGrupos, CollectionWithoutInvoiceStillRefillsInstalments) {
  Leitura l(Doc("<infCTeNorm><cobr><dup><nDup>1</nDup><dVenc>2025-04-01</dVenc><vDup>5</vDup></dup></cobr>"
                "</infCTeNorm>"));
  // Two kinds of seed: an invoice number that must survive because the document has no fat, and
  // two instalments that must be gone after the read, leaving just the one from the XML.
  l.cte().infCTeNorm.cobr.fat.nFat = "ANTES";
  l.cte().infCTeNorm.cobr.dup.New();
  l.cte().infCTeNorm.cobr.dup.New();
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().infCTeNorm.cobr.fat.nFat, "ANTES");
  ASSERT_EQ(l.cte().infCTeNorm.cobr.dup.Count(), 1);
  EXPECT_EQ(l.cte().infCTeNorm.cobr.dup[0].dVenc, Data(2025, 4, 1));
  // The model has a second cobr at its top level, for documents where the group stands outside
  // infCTeNorm; it must not receive this one.
  EXPECT_EQ(l.cte().cobr.dup.Count(), 0);
}

// ---- GTV-e and CT-e Simplificado ----------------------------------------------

TEST(LeitorGTVeSimplificado, ValuablesAndServiceItemsWithPreviousDocuments) {
  auto g = Lido(Doc("<detGTV><infEspecie><tpEspecie>9</tpEspecie><vEspecie>10.5</vEspecie></infEspecie><infEspecie>"
                    "<tpEspecie>2</tpEspecie><tpNumerario>2</tpNumerario><xMoedaEstr>USD</xMoedaEstr></infEspecie>"
                    "<qCarga>1.2345</qCarga></detGTV>",
                    Ide("64", "<tpCTe>4</tpCTe>")));
  const TdetGTV& d = g->cte().detGTV;
  ASSERT_EQ(d.infEspecie.Count(), 2);
  EXPECT_EQ(d.infEspecie[0].tpEspecie, teNumerario);
  EXPECT_DOUBLE_EQ(d.infEspecie[0].vEspecie, 10.5);
  EXPECT_EQ(d.infEspecie[1].tpEspecie, teCheque);
  EXPECT_EQ(d.infEspecie[1].tpNumerario, tnEstrangeiro);
  EXPECT_EQ(d.infVeiculo.Count(), 0);
  EXPECT_DOUBLE_EQ(d.qCarga, 1.2345);

  // Here the modal, collection and substitution groups stand outside infCTeNorm. They go to the
  // top-level fields of TCTe, and the modal and collection namesakes inside infCTeNorm must stay
  // empty.
  auto s = Lido(Doc("<det><xMunIni>A</xMunIni></det><det><vPrest>5</vPrest><Comp><xNome>C</xNome></Comp>"
                    "<infDocAnt><chCTe>P1</chCTe><tpPrest>2</tpPrest><infNFeTranspParcial><chNFe>N1</chNFe>"
                    "</infNFeTranspParcial></infDocAnt><infDocAnt><chCTe>P2</chCTe><infNFeTranspParcial><chNFe>N2"
                    "</chNFe></infNFeTranspParcial></infDocAnt></det><infModal><aquav><xNavio>N</xNavio></aquav>"
                    "</infModal><cobr><dup><nDup>1</nDup></dup></cobr><infCteSub><chCte>X</chCte></infCteSub>",
                    Ide("57", "<tpCTe>5</tpCTe>")));
  const TCTe& c = s->cte();
  ASSERT_EQ(c.det.Count(), 2);
  EXPECT_EQ(c.det[0].Comp.Count(), 0);
  ASSERT_EQ(c.det[1].infdocAnt.Count(), 2);
  EXPECT_EQ(c.det[1].infdocAnt[0].tpPrest, tpParcial);
  // Each previous document keeps its own partial invoices: N2 belongs to P2 and must not end up
  // under P1.
  EXPECT_EQ(c.det[1].infdocAnt[1].infNFeTranspParcial[0].chNFe, "N2");
  EXPECT_EQ(c.infModal.aquav.xNavio, "N");
  EXPECT_EQ(c.infCTeNorm.aquav.xNavio, "");
  EXPECT_EQ(c.cobr.dup.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.cobr.dup.Count(), 0);
  EXPECT_EQ(c.infCteSub.chCte, "X");
}

// ---- numbers and text ------------------------------------------------------------

// A number that is not well formed reads as 0 and leaves one alert line
// naming the element and the text, instead of passing for another value.
struct CasoNumero {
  const char* nome;
  std::string corpo;
  // Tells whether the one field that the row damages is zero. A predicate is needed because the
  // rows touch different fields, some integers and some money.
  std::function<bool(const TCTe&)> zero;
  // The whole alert line: the element name, then the text in brackets exactly as the document has
  // it.
  const char* alerta;
};

class LeitorNumerosMalFormados : public testing::TestWithParam<CasoNumero> {};

TEST_P(LeitorNumerosMalFormados, ReadAsZeroWithAnAlert) {
  Leitura l(Doc(GetParam().corpo));
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_TRUE(GetParam().zero(l.cte()));
  ASSERT_EQ(l.leitor.ListaDeAlertas().size(), 1u);
  EXPECT_EQ(l.leitor.ListaDeAlertas()[0], GetParam().alerta);
  // The next read starts a list of its own.
  l.leitor.Arquivo = Doc("");
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_TRUE(l.leitor.ListaDeAlertas().empty());
}

// Each row fails in its own way: a hyphen, a letter among digits, 99999999999 above 2147483647,
// the letter O in place of a zero, an amount too large for money, and 1e999, which overflows a
// double to infinity.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorNumerosMalFormados,
    testing::Values(
        CasoNumero{"CepComHifen", "<emit><enderEmit><CEP>01001-000</CEP></enderEmit></emit>",
                   [](const TCTe& c) { return c.emit.enderEmit.CEP == 0; }, "CEP: Conteúdo inválido [01001-000]"},
        CasoNumero{"MunicipioComLetras", "<rem><enderReme><cMun>35a0308</cMun></enderReme></rem>",
                   [](const TCTe& c) { return c.rem.enderReme.cMun == 0; }, "cMun: Conteúdo inválido [35a0308]"},
        CasoNumero{"InteiroForaDaFaixa", "<emit><enderEmit><cMun>99999999999</cMun></enderEmit></emit>",
                   [](const TCTe& c) { return c.emit.enderEmit.cMun == 0; },
                   "cMun: Conteúdo inválido [99999999999]"},
        CasoNumero{"ValorComLetras", "<vPrest><vTPrest>1O0.00</vTPrest></vPrest>",
                   [](const TCTe& c) { return c.vPrest.vTPrest == vx::Currency(); },
                   "vTPrest: Conteúdo inválido [1O0.00]"},
        CasoNumero{"ValorAlemDoDinheiro", "<vPrest><vRec>99999999999999999999.99</vRec></vPrest>",
                   [](const TCTe& c) { return c.vPrest.vRec == vx::Currency(); },
                   "vRec: Conteúdo inválido [99999999999999999999.99]"},
        CasoNumero{"ValorInfinito", "<vPrest><vRec>1e999</vRec></vPrest>",
                   [](const TCTe& c) { return c.vPrest.vRec == vx::Currency(); }, "vRec: Conteúdo inválido [1e999]"}),
    [](const testing::TestParamInfo<CasoNumero>& i) { return std::string(i.param.nome); });

// The name mixes two-, three- and four-byte UTF-8 sequences, the last being the lorry, so a
// conversion to a narrower character set would show.
TEST(LeitorTexto, CharactersOutsideLatin1ArriveIntact) {
  auto l = Lido(Doc("<emit><xNome>Łódź Transportes – São Paulo 運輸 🚚</xNome></emit>"));
  EXPECT_EQ(l->cte().emit.xNome, "Łódź Transportes – São Paulo 運輸 🚚");
}

// ---- hostile input -----------------------------------------------------------------

TEST(LeitorHostil, OversizedTextIsRefusedBeforeParsing) {
  // The filler alone is already kTamanhoMaximo characters long, so the tags around it push the
  // document over the limit.
  std::string enorme = Doc("<compl><xObs>" + std::string(TCTeXmlReader::kTamanhoMaximo, 'x') + "</xObs></compl>");
  Leitura l(std::move(enorme));
  const std::string m = Falha<dfe::EZORoException>(l);
  EXPECT_EQ(m.rfind("Arquivo Xml do CTe grande demais (", 0), 0u) << m;
  // No root means that no tree was built: the size is checked before the parser gets the text.
  EXPECT_EQ(l.leitor.Document().Root(), nullptr);
  // Up to the limit itself a document is read.
  std::string noLimite = Doc("<emit><xNome>X</xNome></emit>");
  // White space after the root element is legal XML, so the padding brings the text to exactly the
  // limit without changing its content.
  noLimite.append(TCTeXmlReader::kTamanhoMaximo - noLimite.size(), ' ');
  auto lido = Lido(noLimite);
  EXPECT_EQ(lido->cte().emit.xNome, "X");
}

TEST(LeitorHostil, DeepNestingIsRefusedByTheParser) {
  // The tags are balanced, so the text is well formed and it is the depth that the parser refuses.
  std::string fundo;
  for (int i = 0; i < 5000; ++i) fundo += "<a>";
  for (int i = 0; i < 5000; ++i) fundo += "</a>";
  Leitura l(Doc("<compl>" + fundo + "</compl>"));
  EXPECT_NE(Falha<dfe::EZORoXmlException>(l), "");
}

TEST(LeitorHostil, EntitiesOfADocumentTypeAreNeverExpanded) {
  std::string dtd = "<!DOCTYPE CTe [<!ENTITY a \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\">";
  const char* anterior = "a";
  // Each entity is ten references to the one before it, so after these eight steps &i; would stand
  // for 100,000,000 copies of the text of a.
  const std::string nomes[] = {"b", "c", "d", "e", "f", "g", "h", "i"};
  for (const std::string& n : nomes) {
    dtd += "<!ENTITY " + n + " \"";
    for (int i = 0; i < 10; ++i) dtd += std::string("&") + anterior + ";";
    dtd += "\">";
    // Points into nomes, which outlives the loop. n has to stay a reference: a copy would be
    // destroyed at the end of each pass and leave this pointer dangling.
    anterior = n.c_str();
  }
  // x names a local file, so resolving it would bring the content of that file into xFant.
  dtd += "<!ENTITY x SYSTEM \"file:///etc/passwd\">]>";
  Leitura l(dtd + Doc("<emit><xNome>&i;</xNome><xFant>&x;</xFant></emit>"));
  try {
    ASSERT_TRUE(l.leitor.LerXml());
    // Read at all: the references stay unexpanded, and nothing of the file.
    EXPECT_LT(l.cte().emit.xNome.size(), 100u);
    EXPECT_EQ(l.cte().emit.xFant.find("root:"), std::string::npos);
  } catch (const dfe::EZORoXmlException&) {
    // Refused with the document type: equally safe.
  }
}

TEST(LeitorHostil, TextThatIsNoXmlRaisesTheParserError) {
  // An element left open, plain text, an end tag that differs only in case (XML names are
  // case-sensitive) and text starting with the bytes FF FE. Each must surface as the parser's
  // EZORoXmlException.
  for (const char* texto : {"<CTe><infCte>", "não é xml", "<CTe></cte>", "\xff\xfe<\x00C\x00"}) {
    Leitura l(texto);
    EXPECT_NE(Falha<dfe::EZORoXmlException>(l), "") << texto;
  }
}

}  // namespace
}  // namespace cte
