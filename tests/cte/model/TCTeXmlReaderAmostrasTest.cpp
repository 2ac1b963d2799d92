// The reader on the public CT-e samples (layouts 2.00 to 4.00, every modal):
// what each document fills, to the value, and the two samples it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeituraCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/base/EZORoException.h"

namespace cte {
namespace {

using teste::Amostra;
using teste::Data;
using teste::Leitura;
using teste::Moeda;

// Framing and identification of every sample the reader reads.
struct Framing {
  // Prefix handed to Amostra to pick the sample. Its first two characters also form the test name
  // ("01_" gives amostra01), and GoogleTest needs those names to be unique and made of letters,
  // digits or underscores.
  const char* amostra;
  // Local name of the root element: the rows with a protocol expect a wrapper, cteProc or
  // cteOSProc, and the rows without one expect CTe itself.
  const char* raiz;
  // The full attribute, "CTe" prefix included. Other columns cannot be derived from it: in row 07_
  // its digits contain 02484555000343 while emitCNPJ is 92382301841312, and both are expected just
  // as the sample has them.
  const char* id;
  double versao;
  int modelo;
  int nCT;
  dfe::TModal modal;
  // Kept as text and converted by Moeda in the test, so the row shows the amount in decimal form
  // and the comparison is between money values.
  const char* vTPrest;
  const char* emitCNPJ;
  const char* nProt;  // "" for a bare document
};

class AmostraLida : public testing::TestWithParam<Framing> {};

// Runs once per Framing row, each with a Leitura of its own. These are the fields the samples have
// in common; what is particular to a sample is checked in the AmostraCTe tests further down.
TEST_P(AmostraLida, FillsFramingIdentificationValueIssuerAndProtocol) {
  const Framing& f = GetParam();
  Leitura l(Amostra(f.amostra));
  // Fatal, because the lines below dereference the root and read the filled model; a failure ends
  // the current row and leaves the others running.
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.leitor.Document().Root()->LocalName(), f.raiz);
  const TCTe& c = l.cte();
  EXPECT_EQ(c.infCTe.Id, f.id);
  EXPECT_DOUBLE_EQ(c.infCTe.versao, f.versao);
  EXPECT_EQ(c.ide.modelo, f.modelo);
  EXPECT_EQ(c.ide.nCT, f.nCT);
  EXPECT_EQ(c.ide.modal, f.modal);
  // The same for all rows, so there is no column for it; a sample with another tpCTe would need
  // one in Framing.
  EXPECT_EQ(c.ide.tpCTe, tcNormal);
  EXPECT_EQ(c.vPrest.vTPrest, Moeda(f.vTPrest));
  EXPECT_EQ(c.emit.CNPJ, f.emitCNPJ);
  EXPECT_EQ(c.procCTe.nProt, f.nProt);
  // An empty string marks a bare document. For such a row the line above has already checked that
  // nProt stayed empty, and the status and its text are not looked at.
  if (*f.nProt != '\0') {
    EXPECT_EQ(c.procCTe.cStat, 100);
    EXPECT_EQ(c.procCTe.xMotivo, "Autorizado o uso do CT-e");
  }
}

// Sample 05_ is not listed because it is refused, and 08_ has a test of its own. Rows 12_ and 13_
// carry the same Id and nCT but different modals, so the modal cannot be worked out from the key.
INSTANTIATE_TEST_SUITE_P(
    Amostras, AmostraLida,
    testing::Values(
        Framing{"01_", "cteProc", "CTe26170715572380000106570010000002041000002049", 2.0, 57, 204, dfe::mdRodoviario,
                "0.01", "15572380000106", "526170000131087"},
        Framing{"02_", "cteProc", "CTe26200110594397000140571910000000171000000087", 3.0, 57, 17, dfe::mdRodoviario,
                "4848.48", "10594397000140", "526200000179340"},
        Framing{"03_", "cteProc", "CTe41181028796029000140570260000000081486169211", 3.0, 57, 8, dfe::mdRodoviario,
                "100.00", "28796029000140", "141180000090673"},
        Framing{"04_", "cteOSProc", "CTe41181010776992000105670260000000081307453250", 3.0, 67, 8, dfe::mdRodoviario,
                "100.00", "10776992000105", "141180000087415"},
        Framing{"06_", "cteProc", "CTe41200679549135000160570260000000141828508111", 3.0, 57, 14, dfe::mdRodoviario,
                "100.00", "79549135000160", "141200000043917"},
        Framing{"07_", "cteProc", "CTe42240302484555000343570020003396861082134657", 4.0, 57, 99203223,
                dfe::mdRodoviario, "221.19", "92382301841312", "2324240111249023"},
        Framing{"09_", "CTe", "CTe35240781583054000129570010000057411040645890", 4.0, 57, 574, dfe::mdAereo, "47.00",
                "81583054000129", ""},
        Framing{"10_", "CTe", "CTe35240781583054000129570010000057511040645897", 4.0, 57, 575, dfe::mdAquaviario,
                "47.00", "81583054000129", ""},
        Framing{"11_", "CTe", "CTe35240781583054000129570010000057611040645893", 4.0, 57, 576, dfe::mdFerroviario,
                "47.00", "81583054000129", ""},
        Framing{"12_", "CTe", "CTe35240781583054000129570010000057711040645890", 4.0, 57, 577, dfe::mdDutoviario,
                "47.00", "81583054000129", ""},
        Framing{"13_", "CTe", "CTe35240781583054000129570010000057711040645890", 4.0, 57, 577, dfe::mdMultimodal,
                "47.00", "81583054000129", ""}),
    [](const testing::TestParamInfo<Framing>& i) { return std::string("amostra") + std::string(i.param.amostra, 2); });

TEST(AmostraCTe, Layout200RoadDocumentReadsPartiesAddressesCargoModalAndSignature) {
  Leitura l(Amostra("01_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  EXPECT_EQ(c.ide.cUF, 26);
  // A number, so leading zeros are not kept: the Id of this sample ends in 00000204 plus one more
  // digit, and the field holds 204.
  EXPECT_EQ(c.ide.cCT, 204);
  EXPECT_EQ(c.ide.CFOP, 5353);
  EXPECT_EQ(c.ide.serie, 1);
  // Written without a UTC offset in this layout; read as the wall-clock time.
  EXPECT_EQ(c.ide.dhEmi, Data(2017, 7, 12, 11, 16, 12));
  EXPECT_EQ(c.ide.tpImp, dfe::tiRetrato);
  EXPECT_EQ(c.ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(c.ide.retira, rtSim);
  EXPECT_EQ(c.ide.toma03.Toma, tmRemetente);
  EXPECT_EQ(c.ide.xMunFim, "BEZERROS");
  EXPECT_EQ(c.emit.xNome, "F&C TRANSPORTADORA LTDA - ME");
  EXPECT_EQ(c.emit.enderEmit.CEP, 54580295);
  EXPECT_EQ(c.emit.enderEmit.xCpl, "LOT IA GLEBA");
  EXPECT_EQ(c.rem.CNPJCPF, "82639477000186");
  EXPECT_EQ(c.rem.xFant, "SCHWANKE INDUSTRIAL LTDA");
  // nro is text, so the leading zero of "055" has to survive; CEP, cPais and cMun are compared as
  // numbers.
  EXPECT_EQ(c.rem.enderReme.nro, "055");
  EXPECT_EQ(c.rem.enderReme.cPais, 1058);
  EXPECT_EQ(c.exped.enderExped.cMun, 2602902);
  EXPECT_EQ(c.receb.enderReceb.xMun, "Bezerros");
  EXPECT_EQ(c.dest.IE, "ISENTO");
  EXPECT_EQ(c.dest.enderDest.xPais, "BRASIL");
  // SituTrib on the ICMS group and the CST inside ICMS00 are separate fields; both have to be
  // filled, with the same tax situation.
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cst00);
  EXPECT_EQ(c.imp.ICMS.ICMS00.CST, dfe::cst00);
  ASSERT_EQ(c.infCTeNorm.infCarga.infQ.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0].cUnid, dfe::uKG);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0].qCarga, Moeda("214.74"));
  ASSERT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[0].chave, "42151182639477000186550030000853961001318835");
  ASSERT_EQ(c.infCTeNorm.seg.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.seg[0].respSeg, rsRemetente);
  EXPECT_EQ(c.infCTeNorm.rodo.RNTRC, "30562009");
  EXPECT_EQ(c.infCTeNorm.rodo.dPrev, Data(2017, 7, 12));
  EXPECT_EQ(c.infCTeNorm.rodo.lota, ltNao);
  // The reference is "#" followed by the Id that framing row 01_ expects.
  EXPECT_EQ(c.signature.URI, "#CTe26170715572380000106570010000002041000002049");
  EXPECT_EQ(c.signature.DigestValue, "Msu5LuWDdwaFA0OfOapMiIF75jU=");
  // rfind with position 0 can match only at the very start and then returns 0, so this is a prefix
  // test; the long base64 text need not be spelled out.
  EXPECT_EQ(c.signature.SignatureValue.rfind("ERkr8LxHhwo+VqvFrlFVCZwv1U9hQi3j", 0), 0u);
  EXPECT_EQ(c.signature.X509Certificate.rfind("MIIH0TCCBbmgAwIBAgIIPwgXAghe1/ww", 0), 0u);
  EXPECT_EQ(c.procCTe.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(c.procCTe.verAplic, "SP-CTe-29-06-2017");
  EXPECT_EQ(c.procCTe.chCTe, "26170715572380000106570010000002041000002049");
  EXPECT_EQ(c.procCTe.dhRecbto, Data(2017, 7, 12, 11, 16, 15));
  // The same text as signature.DigestValue above, but taken from the protocol: two fields, filled
  // from different groups, that agree in this sample.
  EXPECT_EQ(c.procCTe.digVal, "Msu5LuWDdwaFA0OfOapMiIF75jU=");
  EXPECT_TRUE(l.leitor.ListaDeAlertas().empty());
}

TEST(AmostraCTe, Layout300DocumentReadsRemarksSimplesNacionalAuthorisedPartyAndQrCode) {
  Leitura l(Amostra("02_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  EXPECT_EQ(c.ide.toma03.Toma, tmDestinatario);
  EXPECT_EQ(c.ide.indIEToma, dfe::inContribuinte);
  EXPECT_EQ(c.ide.dhEmi, Data(2020, 1, 7, 9, 28, 48));
  EXPECT_EQ(c.compl_.xCaracAd, "Normal");
  // The count with the first and the last entry pins down completeness and document order without
  // listing all eight.
  ASSERT_EQ(c.compl_.ObsCont.Count(), 8);
  EXPECT_EQ(c.compl_.ObsCont[0].xCampo, "Guia_ICMS");
  EXPECT_EQ(c.compl_.ObsCont[0].xTexto, "CT-e com diferencial de aliquota a ser gerado");
  EXPECT_EQ(c.compl_.ObsCont[7].xCampo, "Placa");
  EXPECT_EQ(c.compl_.ObsCont[7].xTexto, "DPC3040");
  // The single component equals the total: 4848.48 is also the vTPrest that framing row 02_
  // expects.
  ASSERT_EQ(c.vPrest.Comp.Count(), 1);
  EXPECT_EQ(c.vPrest.Comp[0].xNome, "FRETE VALOR");
  EXPECT_EQ(c.vPrest.Comp[0].vComp, Moeda("4848.48"));
  EXPECT_EQ(c.imp.ICMS.SituTrib, dfe::cstICMSSN);
  EXPECT_EQ(c.imp.ICMS.ICMSSN.indSN, 1);
  EXPECT_EQ(c.infCTeNorm.infCarga.vCargaAverb, Moeda("53903.45"));
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0].qCarga, Moeda("26968.92"));
  ASSERT_EQ(c.autXML.Count(), 1);
  EXPECT_EQ(c.autXML[0].CNPJCPF, "04898488000177");
  EXPECT_EQ(c.infRespTec.CNPJ, "02913489002080");
  EXPECT_EQ(c.infRespTec.xContato, "Marcio Nunes Casanova Conceicao");
  EXPECT_EQ(c.infRespTec.idCSRT, 0);
  // A real CDATA section: the parser hands over its text without the markers.
  EXPECT_EQ(c.infCTeSupl.qrCodCTe,
            "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe="
            "26200110594397000140571910000000171000000087&tpAmb=2");
  EXPECT_EQ(c.procCTe.dhRecbto, Data(2020, 1, 7, 9, 32, 11));
}

TEST(AmostraCTe, ReformattedDocumentReadsEveryNFeKeyAndTheInstalment) {
  Leitura l(Amostra("03_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  EXPECT_EQ(c.ide.UFFim, "EX");
  EXPECT_EQ(c.ide.cMunFim, 9999999);
  EXPECT_EQ(c.infCTeNorm.infDoc.infNFe.Count(), 31);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0].cUnid, dfe::uUNIDADE);
  ASSERT_EQ(c.infCTeNorm.cobr.dup.Count(), 1);
  // An instalment number is text: "8/1" is not numeric and must come through unchanged.
  EXPECT_EQ(c.infCTeNorm.cobr.dup[0].nDup, "8/1");
  EXPECT_EQ(c.infCTeNorm.cobr.dup[0].dVenc, Data(2018, 10, 31));
  EXPECT_EQ(c.infCTeNorm.cobr.dup[0].vDup, Moeda("100"));
}

TEST(AmostraCTe, ServiceDocumentReadsTakerFederalTaxesServiceReferencesAndCharter) {
  Leitura l(Amostra("04_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  EXPECT_EQ(c.ide.tpServ, tsTranspPessoas);
  EXPECT_EQ(c.ide.indIEToma, dfe::inIsento);
  // Text, not a number: the leading zero belongs to the CPF and would be lost in an integer.
  EXPECT_EQ(c.toma.CNPJCPF, "01234567890");
  EXPECT_EQ(c.toma.xFant, "AAAA");
  EXPECT_EQ(c.toma.enderToma.nro, "S/N");
  EXPECT_EQ(c.toma.enderToma.CEP, 85601300);
  EXPECT_EQ(c.imp.infTribFed.vPIS, Moeda("0"));
  EXPECT_EQ(c.infCTeNorm.infServico.xDescServ, "SERVICO DE FRETE");
  EXPECT_EQ(c.infCTeNorm.infServico.qCarga, Moeda("10"));
  ASSERT_EQ(c.infCTeNorm.infDocRef.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.infDocRef[0].nDoc, "3131");
  EXPECT_EQ(c.infCTeNorm.infDocRef[0].serie, "7");
  EXPECT_EQ(c.infCTeNorm.infDocRef[0].dEmi, Data(2017, 10, 26));
  EXPECT_EQ(c.infCTeNorm.rodoOS.TAF, "000000032164");
  EXPECT_EQ(c.infCTeNorm.rodoOS.infFretamento.tpFretamento, tpContinuo);
  // A service document has no sender or consignee.
  EXPECT_EQ(c.rem.CNPJCPF, "");
  EXPECT_EQ(c.dest.CNPJCPF, "");
}

TEST(AmostraCTe, EventIsRefusedAsNoDocument) {
  Leitura l(Amostra("05_"));
  // FAIL returns from the test instead of throwing, so a document that does get read is reported
  // as such and does not end up in the catch. An exception unrelated to EZORoException passes the
  // catch by and fails the test.
  try {
    (void)l.leitor.LerXml();
    FAIL() << "an event was read as a CT-e";
  } catch (const dfe::EZORoException& e) {
    // what() returns a C string, so STREQ is needed to compare the text; EXPECT_EQ would compare
    // two pointers. The whole message is fixed, full stop included.
    EXPECT_STREQ(e.what(), "Arquivo Xml incorreto.");
  }
}

TEST(AmostraCTe, AppendedCancellationReplyIsIgnored) {
  Leitura l(Amostra("06_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  // The protocol is the authorisation's, not the appended event's (135).
  EXPECT_EQ(c.procCTe.nProt, "141200000043917");
  EXPECT_EQ(c.procCTe.dhRecbto, Data(2020, 8, 21, 14, 21, 11));
  ASSERT_EQ(c.infCTeNorm.infDoc.infOutros.Count(), 1);
  EXPECT_EQ(c.infCTeNorm.infDoc.infOutros[0].tpDoc, tdOutros);
  EXPECT_EQ(c.infRespTec.email, "contato@icompsoft.com.br");
  // CDATA section surrounded by indentation: the blanks are trimmed.
  EXPECT_EQ(c.infCTeSupl.qrCodCTe,
            "http://www.fazenda.pr.gov.br/cte/qrcode?chCTe=41200679549135000160570260000000141828508111&tpAmb=2");
}

TEST(AmostraCTe, Layout400RoadDocumentReadsComponentsQuantitiesDeliveryAndRemark) {
  Leitura l(Amostra("07_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  EXPECT_EQ(c.ide.cUF, 1);
  EXPECT_EQ(c.ide.cCT, 111111);
  EXPECT_EQ(c.ide.dhEmi, Data(2024, 3, 27));
  EXPECT_EQ(c.ide.retira, rtNao);
  EXPECT_EQ(c.emit.CRT, crtSimplesNacional);
  EXPECT_EQ(c.emit.enderEmit.nro, "0099");
  EXPECT_EQ(c.emit.enderEmit.fone, "48999000066");
  EXPECT_EQ(c.compl_.Entrega.TipoData, tdSemData);
  EXPECT_EQ(c.compl_.Entrega.TipoHora, thSemHorario);
  ASSERT_EQ(c.compl_.ObsCont.Count(), 1);
  EXPECT_EQ(c.compl_.ObsCont[0].xCampo, "Lei da Transparencia");
  // The two arrays are parallel: entry i of each describes component i. The values add up to
  // 221.19, the vTPrest that framing row 07_ expects, and the count is asserted first because the
  // loop indexes all six.
  const char* nomes[] = {"FPESO", "FVALOR", "PEDAGIO", "TAXAS", "GRIS", "TAS"};
  const char* valores[] = {"117.78", "4.24", "13.11", "79.64", "3.15", "3.27"};
  ASSERT_EQ(c.vPrest.Comp.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c.vPrest.Comp[i].xNome, nomes[i]);
    EXPECT_EQ(c.vPrest.Comp[i].vComp, Moeda(valores[i]));
  }
  EXPECT_EQ(c.imp.ICMS.ICMS00.pICMS, Moeda("12"));
  // In line with the rate above: 12 % of the 221.19 total is 26.5428, or 26.54 to the cent. The
  // test compares what was read and computes nothing itself.
  EXPECT_EQ(c.imp.ICMS.ICMS00.vICMS, Moeda("26.54"));
  EXPECT_EQ(c.imp.vTotTrib, Moeda("56.40"));
  // The trailing blank of the text is trimmed.
  EXPECT_EQ(c.infCTeNorm.infCarga.proPred, "FITA GOMADA SEMI-KRAFT 80MM C/REFORCO CADEADO");
  ASSERT_EQ(c.infCTeNorm.infCarga.infQ.Count(), 5);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0].cUnid, dfe::uUNIDADE);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[0].qCarga, Moeda("14"));
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[2].cUnid, dfe::uM3);
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[4].tpMed, "PESO BASE DE CALCULO");
  EXPECT_EQ(c.infCTeNorm.infCarga.infQ[4].qCarga, Moeda("209.8"));
  EXPECT_EQ(c.infCTeNorm.rodo.RNTRC, "23920392");
  // The key in this text ends in 1081562222, while the Id in framing row 07_ ends in 1082134657.
  // The text is expected exactly as the sample has it, with no reconciling of the two.
  EXPECT_EQ(c.infCTeSupl.qrCodCTe,
            "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=42240302484555000343570020003396861081562222&tpAmb=1");
  EXPECT_EQ(c.procCTe.tpAmb, dfe::taProducao);
  EXPECT_EQ(c.procCTe.dhRecbto, Data(2024, 3, 27, 20, 17, 16));
  // No signature in this sample: the values stay empty.
  EXPECT_EQ(c.signature.DigestValue, "");
}

// Reads a code that the table does not hold, then passes the same model to the writer, so the test
// shows that the code is lost neither on the way in nor on the way out.
TEST(AmostraCTe, IbsCbsCodeOutsideTheTableIsKeptWithOneAlertAndWrittenBack) {
  Leitura l(Amostra("08_"));
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().procCTe.nProt, "2324240111249023");
  EXPECT_EQ(l.cte().ide.nCT, 99203223);
  EXPECT_EQ(l.cte().imp.vTotTrib, Moeda("56.40"));
  const TIBSCBS& g = l.cte().imp.IBSCBS;
  // CST carries two things: the enumerated value, here the one for unknown codes, and the text it
  // was read from. Only the text still tells which code it was.
  EXPECT_EQ(g.CST, dfe::cstDesconhecido);
  EXPECT_EQ(g.CST.Texto(), "100");
  EXPECT_EQ(g.cClassTrib, "000001");
  EXPECT_DOUBLE_EQ(g.gIBSCBS.vBC, 221.19);
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gCBS.vCBS, 5.53);
  // Comparing the whole list, not just one entry, also shows that nothing else was reported.
  EXPECT_EQ(l.leitor.ListaDeAlertas(),
            std::vector<std::string>{"CST: código [100] fora da tabela do programa, mantido como lido"});

  // Written back, the code is the sample's and its values go with it (the
  // writer gives rates its own four decimals).
  TCTeXmlWriter w(l.cte());
  ASSERT_TRUE(w.GerarXml());
  const std::string escrito = w.Document().Xml();
  // Fragments instead of the whole text: each fixes the order and adjacency of its elements, and
  // the rates, whose decimals may differ from the sample's, are left out.
  for (const char* trecho : {"<IBSCBS><CST>100</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>221.19</vBC>",
                             "<vIBSUF>2.21</vIBSUF>", "<vIBS>3.32</vIBS>", "<vCBS>5.53</vCBS></gCBS></gIBSCBS>"})
    EXPECT_NE(escrito.find(trecho), std::string::npos) << trecho;
}

TEST(AmostraCTe, AirModalReadsTariffDangerousGoodsAndReportsTheMalformedWaybillNumber) {
  Leitura l(Amostra("09_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TAereo& a = l.cte().infCTeNorm.aereo;
  EXPECT_EQ(l.cte().ide.dhEmi, Data(2020, 1, 1, 12));
  EXPECT_EQ(l.cte().ide.toma03.Toma, tmDestinatario);
  // "TEST123" is not a number, so the field reads as 0 and the read goes on; the original text
  // survives only in the alert.
  EXPECT_EQ(a.nMinu, 0);
  // Fatal because the next line takes entry 0. Exactly one alert also means that the rest of the
  // sample raised none.
  ASSERT_EQ(l.leitor.ListaDeAlertas().size(), 1u);
  EXPECT_EQ(l.leitor.ListaDeAlertas()[0], "nMinu: Conteúdo inválido [TEST123]");
  EXPECT_EQ(a.nOCA, "OCA56789");
  EXPECT_EQ(a.dPrevAereo, Data(2024, 11, 22));
  EXPECT_EQ(a.natCarga.xDime, "Dimensão Padrão");
  EXPECT_EQ(a.natCarga.cinfManu.Count(), 0);
  EXPECT_EQ(a.tarifa.CL, "TEST_CL");
  EXPECT_EQ(a.tarifa.cTar, "TAR123");
  ASSERT_EQ(a.peri.Count(), 2);
  EXPECT_EQ(a.peri[0].nONU, "1234");
  EXPECT_EQ(a.peri[0].qTotEmb, "15");
  // Quantities of dangerous goods are text here: "300.0000" keeps its four decimals, which a
  // number would not.
  EXPECT_EQ(a.peri[0].qTotProd, "300.0000");
  EXPECT_EQ(a.peri[0].uniAP, umKG);
  EXPECT_EQ(a.peri[1].uniAP, umLitros);
}

TEST(AmostraCTe, WaterwayModalReadsBargesDirectionAndNavigation) {
  Leitura l(Amostra("10_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TAquav& a = l.cte().infCTeNorm.aquav;
  EXPECT_EQ(a.vPrest, Moeda("47"));
  EXPECT_EQ(a.vAFRMM, Moeda("1200"));
  EXPECT_EQ(a.xNavio, "Navio Mercante 123");
  ASSERT_EQ(a.balsa.Count(), 2);
  // Checking the second barge by name shows that the entries are separate and in document order.
  EXPECT_EQ(a.balsa[1].xBalsa, "Balsa B");
  EXPECT_EQ(a.nViag, "Viagem001");
  EXPECT_EQ(a.direc, drSul);
  EXPECT_EQ(a.irin, "IRIN12345");
  EXPECT_EQ(a.tpNav, dfe::tnInterior);
  EXPECT_EQ(a.detCont.Count(), 0);
}

TEST(AmostraCTe, RailModalReadsTrafficAndLeavesSendersOutsideMutualTrafficUnread) {
  Leitura l(Amostra("11_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TFerrov& f = l.cte().infCTeNorm.ferrov;
  EXPECT_EQ(f.tpTraf, ttMutuo);
  EXPECT_EQ(f.fluxo, "Fluxo Norte-Sul");
  // The layout keeps the sending railways inside trafMut; this sample puts
  // them beside it, where they belong to no group.
  EXPECT_EQ(f.ferroEnv.Count(), 0);
}

TEST(AmostraCTe, PipelineModalReadsTariffPeriodAndEmptyCodes) {
  Leitura l(Amostra("12_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TDuto& d = l.cte().infCTeNorm.duto;
  EXPECT_EQ(d.vTar, Moeda("1500"));
  EXPECT_EQ(d.dIni, Data(2024, 1, 1));
  EXPECT_EQ(d.dFim, Data(2024, 12, 31));
  // Empty codes give the "none" value of each enumeration and do not stop the read. A classDuto
  // that is present but unlisted, such as 4, raises in the content tests.
  EXPECT_EQ(d.classDuto, tcdNenhum);
  EXPECT_EQ(d.tpContratacao, tcNenhum);
}

TEST(AmostraCTe, MultimodalReadsOperatorAndLeavesTheStrayInsuranceGroupUnread) {
  Leitura l(Amostra("13_"));
  ASSERT_TRUE(l.leitor.LerXml());
  const TMultimodal& m = l.cte().infCTeNorm.multimodal;
  // Text, so the leading zeros stay.
  EXPECT_EQ(m.COTM, "0001111");
  EXPECT_EQ(m.indNegociavel, inNegociavel);
  // seg here sits beside multimodal, as in the older layout, not inside it.
  EXPECT_EQ(m.nApol, "");
  EXPECT_EQ(m.xSeg, "");
}

}  // namespace
}  // namespace cte
