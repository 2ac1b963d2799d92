// The reader's own rules on small documents made for each: framing and its
// error texts, the choice of groups by kind of document, the absent-element,
// code and list rules of every group, and hostile input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LeituraCTe.h"
#include "dfe/core/EZORoException.h"
#include "dfe/util/EConvertError.h"
#include "dfe/xml/EZORoXmlException.h"

namespace cte {
namespace {

using teste::Data;
using teste::Leitura;
using teste::Moeda;

const std::string kNs = " xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// An identification with what every document needs; extra goes at its end.
std::string Ide(const std::string& mod = "57", const std::string& tpCTe = "<tpCTe>0</tpCTe>",
                const std::string& extra = "") {
  return "<ide><cUF>35</cUF><cCT>00000042</cCT><CFOP>5353</CFOP><natOp>FRETE</natOp><mod>" + mod +
         "</mod><serie>1</serie><nCT>7</nCT><dhEmi>2025-03-01T10:20:30-03:00</dhEmi><tpImp>1</tpImp>"
         "<tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>2</tpAmb>" +
         tpCTe + "<verProc>1</verProc><modal>01</modal><tpServ>0</tpServ>" + extra + "</ide>";
}

// A bare document: root element, infCte with Id and versao, the identification
// and the groups given.
std::string Doc(const std::string& corpo, const std::string& ide = Ide(), const std::string& raiz = "CTe",
                const std::string& versao = "4.00", const std::string& depois = "") {
  return "<" + raiz + kNs + "><infCte Id=\"CTe35250311222333000181570010000000071000000424\" versao=\"" + versao +
         "\">" + ide + corpo + "</infCte>" + depois + "</" + raiz + ">";
}

std::string Prot(const std::string& infProt =
                     "<tpAmb>2</tpAmb><verAplic>SP</verAplic><chCTe>35250311222333000181570010000000071000000424"
                     "</chCTe><dhRecbto>2025-03-01T10:20:35-03:00</dhRecbto><nProt>135250000012345</nProt>"
                     "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>") {
  return "<protCTe versao=\"4.00\"><infProt>" + infProt + "</infProt></protCTe>";
}

// The message of what LerXml raised, "" when it read the document.
template <class E>
std::string Falha(Leitura& l) {
  try {
    (void)l.leitor.LerXml();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

std::unique_ptr<Leitura> Lido(const std::string& xml) {
  auto l = std::make_unique<Leitura>(xml);
  EXPECT_TRUE(l->leitor.LerXml());
  return l;
}

// ---- framing ---------------------------------------------------------------

TEST(LeitorFraming, NoTreeIsRefusedBeforeTheTextIsLookedAt) {
  TCTeXmlReader r(nullptr);
  try {
    (void)r.LerXml();
    FAIL();
  } catch (const dfe::EZORoException& e) {
    EXPECT_STREQ(e.what(), "Destino não informado, informe a classe [TCTe] de destino.");
  }
}

TEST(LeitorFraming, EmptyTextIsRefusedAndBlanksGoToTheParser) {
  Leitura vazio("");
  EXPECT_EQ(Falha<dfe::EZORoException>(vazio), "Arquivo Xml do CTe não carregado.");
  Leitura brancos("   ");
  EXPECT_NE(Falha<dfe::EZORoXmlException>(brancos), "");
}

struct CasoFraming {
  const char* nome;
  std::string xml;
  const char* mensagem;
};

class LeitorFramingErros : public testing::TestWithParam<CasoFraming> {};

TEST_P(LeitorFramingErros, RaisesTheExactText) {
  Leitura l(GetParam().xml);
  EXPECT_EQ(Falha<dfe::EZORoException>(l), GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorFramingErros,
    testing::Values(
        CasoFraming{"ProcessedCTeWrappingAServiceDocument",
                    "<cteProc" + kNs + " versao=\"4.00\">" + Doc("", Ide("67"), "CTeOS") + Prot() + "</cteProc>",
                    "Arquivo Xml incorreto."},
        CasoFraming{"RootWithoutInfCte", "<CTe" + kNs + "><ide/></CTe>", "Arquivo Xml incorreto."},
        CasoFraming{"WrapperWithoutItsDocument", "<cteOSProc" + kNs + ">" + Prot() + "</cteOSProc>",
                    "Arquivo Xml incorreto."},
        CasoFraming{"InfCteNotADirectChild", "<CTe" + kNs + "><x>" + Doc("") + "</x></CTe>",
                    "Arquivo Xml incorreto."},
        CasoFraming{"NoId", "<CTe" + kNs + "><infCte versao=\"4.00\">" + Ide() + "</infCte></CTe>",
                    "Não encontrei o atributo: Id."},
        CasoFraming{"IdInOtherCase", "<CTe" + kNs + "><infCte id=\"CTe1\" versao=\"4.00\">" + Ide() + "</infCte></CTe>",
                    "Não encontrei o atributo: Id."},
        CasoFraming{"NoVersion", "<CTe" + kNs + "><infCte Id=\"CTe1\">" + Ide() + "</infCte></CTe>",
                    "Não encontrei o atributo: versão."},
        CasoFraming{"ProtocolWithoutEnvironment",
                    "<cteProc" + kNs + ">" + Doc("") + Prot("<cStat>100</cStat>") + "</cteProc>",
                    "Valor string inválido para TZORoTipoAmbiente: "},
        CasoFraming{"IdentificationWithoutPrintFormat",
                    Doc("", "<ide><CFOP>5353</CFOP><mod>57</mod><serie>1</serie></ide>"),
                    "Valor string inválido para TZORoTipoImpressao: "}),
    [](const testing::TestParamInfo<CasoFraming>& i) { return std::string(i.param.nome); });

TEST(LeitorFraming, IdIsKeptAsWrittenAndVersionTakesEitherSeparator) {
  for (const char* versao : {"4.00", "4,00"}) {
    auto l = Lido("<CTe" + kNs + "><infCte Id=\" CTe1 \" versao=\"" + versao + "\">" + Ide() + "</infCte></CTe>");
    EXPECT_EQ(l->cte().infCTe.Id, " CTe1 ");
    EXPECT_DOUBLE_EQ(l->cte().infCTe.versao, 4.0);
  }
  Leitura sem("<CTe" + kNs + "><infCte Id=\"CTe1\">" + Ide() + "</infCte></CTe>");
  (void)Falha<dfe::EZORoException>(sem);
  EXPECT_EQ(sem.cte().infCTe.Id, "CTe1");
  Leitura texto("<CTe" + kNs + "><infCte Id=\"CTe1\" versao=\"quatro\">" + Ide() + "</infCte></CTe>");
  EXPECT_NE(Falha<dfe::EConvertError>(texto), "");
}

TEST(LeitorFraming, AnyRootNameWithAnInfCteIsRead) {
  auto l = Lido(Doc("<emit><CNPJ>11222333000181</CNPJ></emit>", Ide(), "Qualquer"));
  EXPECT_EQ(l->cte().emit.CNPJ, "11222333000181");
}

TEST(LeitorFraming, ProtocolIsReadFirstAndStaysWhenTheDocumentFails) {
  Leitura l("<cteProc" + kNs + ">" + Prot() + "<CTe><semInfCte/></CTe></cteProc>");
  EXPECT_EQ(Falha<dfe::EZORoException>(l), "Arquivo Xml incorreto.");
  EXPECT_EQ(l.cte().procCTe.cStat, 100);
  EXPECT_EQ(l.cte().procCTe.nProt, "135250000012345");
  EXPECT_EQ(l.cte().procCTe.dhRecbto, Data(2025, 3, 1, 10, 20, 35));
}

TEST(LeitorFraming, BareDocumentLeavesTheProtocolAlone) {
  Leitura l(Doc(""));
  l.cte().procCTe.nProt = "anterior";
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().procCTe.nProt, "anterior");
}

TEST(LeitorFraming, SupplementAndSignatureAreReadOnlyBesideInfCte) {
  const std::string supl = "<infCTeSupl><qrCodCTe>http://qr</qrCodCTe></infCTeSupl>";
  const std::string sig =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>c2ln</SignatureValue></Signature>";
  auto dentro = Lido(Doc(supl + sig));
  EXPECT_EQ(dentro->cte().infCTeSupl.qrCodCTe, "");
  EXPECT_EQ(dentro->cte().signature.SignatureValue, "");
  auto fora = Lido(Doc("", Ide(), "CTe", "4.00", supl + sig));
  EXPECT_EQ(fora->cte().infCTeSupl.qrCodCTe, "http://qr");
  EXPECT_EQ(fora->cte().signature.SignatureValue, "c2ln");
}

// Which groups a document is asked for follows its model and kind.
struct CasoDespacho {
  const char* nome;
  const char* mod;
  const char* tpCTe;
  bool rem, toma, det, detGTV;
};

class LeitorDespacho : public testing::TestWithParam<CasoDespacho> {};

TEST_P(LeitorDespacho, ReadsTheGroupsOfItsKindOnly) {
  const CasoDespacho& k = GetParam();
  const std::string tp = *k.tpCTe == '\0' ? "" : std::string("<tpCTe>") + k.tpCTe + "</tpCTe>";
  auto l = Lido(Doc("<toma><CNPJ>1</CNPJ></toma><rem><CNPJ>2</CNPJ></rem><det><xMunIni>A</xMunIni></det>"
                    "<detGTV><qCarga>1</qCarga></detGTV>",
                    Ide(k.mod, tp)));
  EXPECT_EQ(l->cte().rem.CNPJCPF == "2", k.rem);
  EXPECT_EQ(l->cte().toma.CNPJCPF == "1", k.toma);
  EXPECT_EQ(l->cte().det.Count() == 1, k.det);
  EXPECT_EQ(l->cte().detGTV.qCarga == 1.0, k.detGTV);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorDespacho,
    testing::Values(CasoDespacho{"CTe", "57", "0", true, false, false, false},
                    CasoDespacho{"CTeSemTipo", "57", "", true, false, false, false},
                    CasoDespacho{"CTeOS", "67", "0", false, true, false, false},
                    CasoDespacho{"ModeloEstranho", "99", "0", false, true, false, false},
                    CasoDespacho{"Simplificado", "57", "5", false, true, true, false},
                    CasoDespacho{"SubstitutoSimplificado", "57", "6", false, true, true, false},
                    CasoDespacho{"GTVe", "64", "4", true, false, false, true}),
    [](const testing::TestParamInfo<CasoDespacho>& i) { return std::string(i.param.nome); });

// ---- identification and complement ----------------------------------------

TEST(LeitorIde, StrictIntegersStopTheReadWithAConversionError) {
  for (const char* ide : {"<ide><CFOP>53a3</CFOP><mod>57</mod><serie>1</serie></ide>",
                          "<ide><CFOP>5353</CFOP><serie>1</serie></ide>",
                          "<ide><CFOP>5353</CFOP><mod>57</mod><serie>1.0</serie></ide>"}) {
    Leitura l(Doc("", ide));
    EXPECT_NE(Falha<dfe::EConvertError>(l), "") << ide;
  }
}

TEST(LeitorIde, GlobalIndicatorIsYesOnlyForOne) {
  const std::pair<const char*, dfe::TIndicador> casos[] = {
      {"<indGlobalizado>1</indGlobalizado>", dfe::tiSim}, {"<indGlobalizado> 1 </indGlobalizado>", dfe::tiSim},
      {"<indGlobalizado>0</indGlobalizado>", dfe::tiNao}, {"<indGlobalizado>S</indGlobalizado>", dfe::tiNao},
      {"<indGlobalizado/>", dfe::tiNao},                   {"", dfe::tiNao}};
  for (const auto& [elemento, esperado] : casos) {
    Leitura l(Doc("", Ide("57", "<tpCTe>0</tpCTe>", elemento)));
    l.cte().ide.indGlobalizado = dfe::tiSim;
    ASSERT_TRUE(l.leitor.LerXml());
    EXPECT_EQ(l.cte().ide.indGlobalizado, esperado) << elemento;
  }
}

TEST(LeitorIde, OptionalCodesKeepTheTreeWhenAbsentAndRaiseWhenUnlisted) {
  Leitura l(Doc(""));
  l.cte().ide.procEmi = dfe::peAvulsaFisco;
  l.cte().ide.retira = rtNao;
  l.cte().ide.indIEToma = dfe::inIsento;
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().ide.procEmi, dfe::peAvulsaFisco);
  EXPECT_EQ(l.cte().ide.retira, rtNao);
  EXPECT_EQ(l.cte().ide.indIEToma, dfe::inIsento);
  Leitura nove(Doc("", Ide("57", "<tpCTe>0</tpCTe><procEmi>9</procEmi>")));
  EXPECT_EQ(Falha<dfe::EZORoException>(nove), "Valor string inválido para TZORoProcessoEmissao: 9");
  // Unlisted codes of the lenient kinds give the first member.
  auto l2 = Lido(Doc("", Ide("57", "<tpCTe>0</tpCTe><retira>7</retira>")));
  EXPECT_EQ(l2->cte().ide.retira, rtSim);
}

TEST(LeitorIde, TakerOfTheFourthKindIsReadAfterTheOthersAndOverridesThem) {
  auto ambos = Lido(Doc("", Ide("57", "<tpCTe>0</tpCTe>",
                                "<toma3><toma>0</toma></toma3><toma4><toma>4</toma><CPF>11144477735</CPF>"
                                "<xNome>OUTRO</xNome><enderToma><xLgr>RUA</xLgr><cMun>3550308</cMun>"
                                "</enderToma></toma4>")));
  EXPECT_EQ(ambos->cte().ide.toma03.Toma, tmOutros);
  EXPECT_EQ(ambos->cte().ide.toma4.toma, tmOutros);
  EXPECT_EQ(ambos->cte().ide.toma4.CNPJCPF, "11144477735");
  EXPECT_EQ(ambos->cte().ide.toma4.enderToma.cMun, 3550308);

  Leitura so3(Doc("", Ide("57", "<tpCTe>0</tpCTe>", "<toma3><toma>2</toma></toma3>")));
  so3.cte().ide.toma4.xNome = "ANTES";
  ASSERT_TRUE(so3.leitor.LerXml());
  EXPECT_EQ(so3.cte().ide.toma03.Toma, tmRecebedor);
  EXPECT_EQ(so3.cte().ide.toma4.xNome, "ANTES");
}

struct CasoEntrega {
  const char* nome;
  std::string entrega;
  TzcteTipoDataPeriodo tipoData;
  TzcteTipoHorarioIntervalo tipoHora;
};

class LeitorEntrega : public testing::TestWithParam<CasoEntrega> {};

TEST_P(LeitorEntrega, DateAndTimeChoicesAreReadApart) {
  auto l = Lido(Doc("<compl>" + GetParam().entrega + "</compl>"));
  EXPECT_EQ(l->cte().compl_.Entrega.TipoData, GetParam().tipoData);
  EXPECT_EQ(l->cte().compl_.Entrega.TipoHora, GetParam().tipoHora);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorEntrega,
    testing::Values(
        CasoEntrega{"DataEHora",
                    "<Entrega><comData><tpPer>2</tpPer><dProg>2025-03-10</dProg></comData><comHora><tpHor>3</tpHor>"
                    "<hProg>08:30:00</hProg></comHora></Entrega>",
                    tdNaData, thNoHorario},
        CasoEntrega{"SoIntervalo", "<Entrega><noInter><tpHor>4</tpHor></noInter></Entrega>", tdNaoInformado,
                    thNoIntervalo},
        CasoEntrega{"Vazia", "<Entrega/>", tdNaoInformado, thNaoInformado},
        CasoEntrega{"Ausente", "<xObs>x</xObs>", tdNaoInformado, thNaoInformado},
        CasoEntrega{"Periodo",
                    "<Entrega><noPeriodo><tpPer>4</tpPer><dIni>2025-03-10</dIni><dFim>2025-03-12</dFim>"
                    "</noPeriodo><semHora><tpHor>0</tpHor></semHora></Entrega>",
                    tdNoPeriodo, thSemHorario}),
    [](const testing::TestParamInfo<CasoEntrega>& i) { return std::string(i.param.nome); });

TEST(LeitorCompl, DeliveryValuesRoutesAndRemarks) {
  auto l = Lido(Doc(
      "<compl><xCaracAd>AD</xCaracAd><fluxo><xOrig>GRU</xOrig><pass><xPass>BSB</xPass></pass><pass><xPass>CNF"
      "</xPass></pass></fluxo><Entrega><comData><tpPer>2</tpPer><dProg>2025-03-10</dProg></comData><comHora>"
      "<tpHor>3</tpHor><hProg>08:30:00</hProg></comHora></Entrega><ObsCont xCampo=\" Campo \"><xTexto>T1</xTexto>"
      "</ObsCont><ObsCont><xTexto>T2</xTexto></ObsCont><ObsFisco xCampo=\"F\"><xTexto>T3</xTexto></ObsFisco></compl>"));
  const TCompl& c = l->cte().compl_;
  EXPECT_EQ(c.xCaracAd, "AD");
  ASSERT_EQ(c.fluxo.pass.Count(), 2);
  EXPECT_EQ(c.fluxo.pass[1].xPass, "CNF");
  EXPECT_EQ(c.Entrega.comData.tpPer, tdAteData);
  EXPECT_EQ(c.Entrega.comData.dProg, Data(2025, 3, 10));
  EXPECT_EQ(c.Entrega.comHora.tpHor, thApartirHorario);
  EXPECT_EQ(c.Entrega.comHora.hProg, vx::TDateTime(vx::TDayCount::EncodeTime(8, 30, 0)));
  ASSERT_EQ(c.ObsCont.Count(), 2);
  EXPECT_EQ(c.ObsCont[0].xCampo, " Campo ");
  EXPECT_EQ(c.ObsCont[1].xCampo, "");
  ASSERT_EQ(c.ObsFisco.Count(), 1);
  EXPECT_EQ(c.ObsFisco[0].xTexto, "T3");
}

// ---- parties ---------------------------------------------------------------

TEST(LeitorPartes, CnpjOrCpfAndTheTakerCodes) {
  auto l = Lido(Doc("<emit><CPF>11144477735</CPF><CRT>9</CRT></emit><rem><CNPJ>33000167000101</CNPJ><CPF>1</CPF>"
                    "</rem><dest><CNPJ></CNPJ><CPF>11144477735</CPF><enderDest><CEP>00000000</CEP><fone>11</fone>"
                    "</enderDest></dest>"));
  EXPECT_EQ(l->cte().emit.CNPJ, "11144477735");
  EXPECT_EQ(l->cte().emit.CRT, crtNenhum);
  EXPECT_EQ(l->cte().rem.CNPJCPF, "33000167000101");
  EXPECT_EQ(l->cte().dest.CNPJCPF, "11144477735");
  EXPECT_EQ(l->cte().dest.enderDest.CEP, 0);

  auto os = Lido(Doc("<toma><CNPJ>1</CNPJ></toma>", Ide("67")));
  EXPECT_EQ(os->cte().toma.Toma, tmRemetente);
  Leitura ruim(Doc("<toma><CNPJ>1</CNPJ><indIEToma>7</indIEToma></toma>", Ide("67")));
  EXPECT_EQ(Falha<dfe::EZORoException>(ruim), "Valor string inválido para TindIEDest: 7");
}

// ---- values and taxes --------------------------------------------------------

TEST(LeitorValores, ComponentsAreReplacedInDocumentOrder) {
  Leitura l(Doc("<vPrest><vTPrest>3</vTPrest><Comp><xNome>A</xNome><vComp>1</vComp></Comp><Comp><xNome>B</xNome>"
                "<vComp>1,5</vComp></Comp><Comp><xNome>C</xNome><vComp>0.5</vComp></Comp></vPrest>"));
  l.cte().vPrest.Comp.New().xNome = "ANTES";
  ASSERT_TRUE(l.leitor.LerXml());
  ASSERT_EQ(l.cte().vPrest.Comp.Count(), 3);
  EXPECT_EQ(l.cte().vPrest.Comp[0].xNome, "A");
  EXPECT_EQ(l.cte().vPrest.Comp[1].vComp, Moeda("1.5"));
  Leitura vazio(Doc("<vPrest><vTPrest>3</vTPrest></vPrest>"));
  vazio.cte().vPrest.Comp.New();
  ASSERT_TRUE(vazio.leitor.LerXml());
  EXPECT_EQ(vazio.cte().vPrest.Comp.Count(), 0);
}

struct CasoICMS {
  const char* nome;
  std::string icms;
  dfe::TCSTIcms situacao;
};

class LeitorICMS : public testing::TestWithParam<CasoICMS> {};

TEST_P(LeitorICMS, TaxSituationFollowsTheLastGroupRead) {
  auto l = Lido(Doc("<imp><ICMS>" + GetParam().icms + "</ICMS></imp>"));
  EXPECT_EQ(l->cte().imp.ICMS.SituTrib, GetParam().situacao);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorICMS,
    testing::Values(CasoICMS{"Isento41", "<ICMS45><CST>41</CST></ICMS45>", dfe::cst41},
                    CasoICMS{"Cst50NaoMuda", "<ICMS45><CST>50</CST></ICMS45>", dfe::cstVazio},
                    CasoICMS{"Dois", "<ICMS90><CST>90</CST></ICMS90><ICMS00><CST>00</CST></ICMS00>", dfe::cst90},
                    CasoICMS{"OutraUF", "<ICMSOutraUF><CST>90</CST></ICMSOutraUF>", dfe::cstICMSOutraUF},
                    CasoICMS{"Simples", "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>", dfe::cstICMSSN},
                    CasoICMS{"SemCST", "<ICMS60/>", dfe::cst60}),
    [](const testing::TestParamInfo<CasoICMS>& i) { return std::string(i.param.nome); });

TEST(LeitorValores, IcmsGroupsRoundMoneyToFourPlacesAndRefuseUnknownCodes) {
  auto l = Lido(Doc("<imp><ICMS><ICMS45><CST>50</CST></ICMS45><ICMS00><CST>00</CST><vBC>100</vBC><pICMS>12"
                    "</pICMS><vICMS>12.345678</vICMS></ICMS00><ICMS60/></ICMS></imp>"));
  EXPECT_EQ(l->cte().imp.ICMS.ICMS45.CST, dfe::cst50);
  EXPECT_EQ(l->cte().imp.ICMS.ICMS00.vICMS, Moeda("12.3457"));
  EXPECT_EQ(l->cte().imp.ICMS.ICMS60.CST, dfe::cstVazio);
  Leitura ruim(Doc("<imp><ICMS><ICMS00><CST>99</CST></ICMS00></ICMS></imp>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(ruim), "Valor string inválido para TCSTIcms: 99");
}

TEST(LeitorValores, TaxesWithoutIcmsStillSetTheirOwnValues) {
  Leitura l(Doc("<imp><infAdFisco>X</infAdFisco></imp>"));
  l.cte().imp.ICMS.SituTrib = dfe::cst20;
  l.cte().imp.vTotTrib = Moeda("5");
  l.cte().imp.vTotDFe = 9;
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().imp.ICMS.SituTrib, dfe::cst20);
  EXPECT_EQ(l.cte().imp.vTotTrib, Moeda("0"));
  EXPECT_EQ(l.cte().imp.infAdFisco, "X");
  EXPECT_DOUBLE_EQ(l.cte().imp.vTotDFe, 0);
}

TEST(LeitorValores, SimplifiedDocumentTotalReplacesTheTaxTotalUnlessSubstitute) {
  const std::string corpo = "<imp><vTotDFe>90</vTotDFe></imp><total><vTPrest>1</vTPrest><vTotDFe>100</vTotDFe></total>";
  auto simp = Lido(Doc(corpo, Ide("57", "<tpCTe>5</tpCTe>")));
  EXPECT_DOUBLE_EQ(simp->cte().imp.vTotDFe, 100);
  EXPECT_EQ(simp->cte().total.vTPrest, Moeda("1"));
  auto subst = Lido(Doc(corpo, Ide("57", "<tpCTe>6</tpCTe>")));
  EXPECT_DOUBLE_EQ(subst->cte().imp.vTotDFe, 90);
}

// ---- IBS/CBS, government purchase, linked payments -------------------------

TEST(LeitorIBSCBS, GroupsReturnsAndZoneGroup) {
  Leitura l(Doc(
      "<imp><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>100</vBC><gIBSUF><pIBSUF>0.1"
      "</pIBSUF><gDevTrib><pDevTrib>1.5</pDevTrib><vDevTrib>10</vDevTrib></gDevTrib><vIBSUF>0.1</vIBSUF></gIBSUF>"
      "<vIBS>0.1</vIBS><gCBS><pCBS>0.9</pCBS><gDevTrib><pDevTrib>1.5</pDevTrib><vDevTrib>10</vDevTrib></gDevTrib>"
      "<gALCZFMCBS><pAliqEfetRegCBS>0.5</pAliqEfetRegCBS><vTribRegCBS>0.25</vTribRegCBS></gALCZFMCBS><vCBS>0.9"
      "</vCBS></gCBS></gIBSCBS></IBSCBS></imp>"));
  l.cte().imp.IBSCBS.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS = dfe::tpALCZFMCBSOpInd;
  ASSERT_TRUE(l.leitor.LerXml());
  const TgIBSCBS& g = l.cte().imp.IBSCBS.gIBSCBS;
  EXPECT_EQ(l.cte().imp.IBSCBS.CST, dfe::cst000);
  EXPECT_EQ(l.cte().imp.IBSCBS.indDoacao, dfe::tieNenhum);
  EXPECT_DOUBLE_EQ(g.gIBSUF.pIBS, 0.1);
  EXPECT_DOUBLE_EQ(g.gIBSUF.gDevTrib.pDevTrib, 0);
  EXPECT_DOUBLE_EQ(g.gIBSUF.gDevTrib.vDevTrib, 10);
  EXPECT_DOUBLE_EQ(g.gCBS.gDevTrib.pDevTrib, 1.5);
  EXPECT_DOUBLE_EQ(g.gCBS.gALCZFMCBS.pAliqEfetRegCBS, 0.5);
  EXPECT_EQ(g.gCBS.gALCZFMCBS.tpALCZFMCBS, dfe::tpALCZFMCBSOpInd);
  EXPECT_DOUBLE_EQ(g.gCBS.vCBS, 0.9);

  Leitura semValores(Doc("<imp><IBSCBS><CST>410</CST><cClassTrib>410001</cClassTrib></IBSCBS></imp>"));
  semValores.cte().imp.IBSCBS.gIBSCBS.vBC = 7;
  ASSERT_TRUE(semValores.leitor.LerXml());
  EXPECT_EQ(semValores.cte().imp.IBSCBS.CST, dfe::cst410);
  EXPECT_DOUBLE_EQ(semValores.cte().imp.IBSCBS.gIBSCBS.vBC, 7);

  for (const auto& [grupo, mensagem] : std::vector<std::pair<std::string, std::string>>{
           {"<IBSCBS><CST>999</CST></IBSCBS>", "Valor string inválido para TCSTIBSCBS: 999"},
           {"<IBSCBS><CST>000</CST><indDoacao>2</indDoacao></IBSCBS>", "Valor string inválido para TIndicadorEx: 2"}}) {
    Leitura ruim(Doc("<imp>" + grupo + "</imp>"));
    EXPECT_EQ(Falha<dfe::EZORoException>(ruim), mensagem);
  }
}

TEST(LeitorIBSCBS, GovernmentPurchaseReferencesAndEmptyCodes) {
  auto l = Lido(Doc("", Ide("57", "<tpCTe>0</tpCTe>",
                            "<gCompraGov><tpEnteGov></tpEnteGov><pRedutor>10.5</pRedutor><tpOperGov/><refDFeAnt>K1"
                            "</refDFeAnt><refDFeAnt> K2 </refDFeAnt></gCompraGov>")));
  const TgCompraGovReduzido& g = l->cte().ide.gCompraGov;
  EXPECT_EQ(g.tpEnteGov, dfe::tcgNenhum);
  EXPECT_EQ(g.tpOperGov, dfe::togNenhum);
  EXPECT_DOUBLE_EQ(g.pRedutor, 10.5);
  ASSERT_EQ(g.refDFe.Count(), 2);
  EXPECT_EQ(g.refDFe[1].refDFeAnt, "K2");
  Leitura ruim(Doc("", Ide("57", "<tpCTe>0</tpCTe>", "<gCompraGov><tpEnteGov>9</tpEnteGov></gCompraGov>")));
  EXPECT_EQ(Falha<dfe::EZORoException>(ruim), "Valor string inválido para TtpEnteGov: 9");
}

TEST(LeitorPagamentos, PaymentsAreAppendedAndTheirNumberMustBeWhole) {
  const std::string pgto =
      "<pgtoVinc><pgto nPag=\"1\" idTransacao=\" T1 \"><tpMeioPgto>01</tpMeioPgto><CNPJReceb>1</CNPJReceb></pgto>"
      "<pgto nPag=\" 2 \"><CNPJBasePSP>12345678</CNPJBasePSP></pgto></pgtoVinc>";
  Leitura l(Doc(pgto));
  ASSERT_TRUE(l.leitor.LerXml());
  ASSERT_EQ(l.cte().pgtoVinc.pgto.Count(), 2);
  EXPECT_EQ(l.cte().pgtoVinc.pgto[0].idTransacao, "T1");
  EXPECT_EQ(l.cte().pgtoVinc.pgto[1].nPag, 2);
  EXPECT_EQ(l.cte().pgtoVinc.pgto[1].CNPJBasePSP, "12345678");
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().pgtoVinc.pgto.Count(), 4);

  Leitura ruim(Doc("<pgtoVinc><pgto nPag=\"x\"/></pgtoVinc>"));
  EXPECT_NE(Falha<dfe::EConvertError>(ruim), "");
  EXPECT_EQ(ruim.cte().pgtoVinc.pgto.Count(), 1);
}

// ---- protocol, QR code, signature, responsible, authorised ------------------

TEST(LeitorEnvolventes, QrMarkersSignatureWithoutKeyAuthorisedPartiesAndResponsible) {
  Leitura l(Doc("<autXML><CNPJ>33000167000101</CNPJ></autXML><autXML><CPF>11144477735</CPF></autXML>"
                "<infRespTec><CNPJ>1</CNPJ><CPF>2</CPF><idCSRT>01</idCSRT></infRespTec>",
                Ide(), "CTe", "4.00",
                "<infCTeSupl><qrCodCTe>&lt;![CDATA[abc]]&gt;</qrCodCTe></infCTeSupl><Signature><SignedInfo>"
                "<Reference URI=\"#CTe1\"><DigestValue>ZGln</DigestValue></Reference></SignedInfo>"
                "<SignatureValue>c2ln</SignatureValue></Signature>"));
  l.cte().signature.X509Certificate = "ANTES";
  ASSERT_TRUE(l.leitor.LerXml());
  const TCTe& c = l.cte();
  EXPECT_EQ(c.infCTeSupl.qrCodCTe, "abc");
  EXPECT_EQ(c.signature.URI, "#CTe1");
  EXPECT_EQ(c.signature.DigestValue, "ZGln");
  EXPECT_EQ(c.signature.SignatureValue, "c2ln");
  EXPECT_EQ(c.signature.X509Certificate, "ANTES");
  ASSERT_EQ(c.autXML.Count(), 2);
  EXPECT_EQ(c.autXML[1].CNPJCPF, "11144477735");
  EXPECT_EQ(c.infRespTec.CNPJ, "1");
  EXPECT_EQ(c.infRespTec.idCSRT, 1);
}

// ---- normal content ----------------------------------------------------------

TEST(LeitorNormal, DocumentUnitsAndSealsLandUnderTheElementThatHoldsThem) {
  auto l = Lido(Doc(
      "<infCTeNorm><infDoc><infNF><mod>01</mod><dEmi>2025-02-01</dEmi><nPeso>12,5</nPeso></infNF><infNF><mod>04"
      "</mod><infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>ABC</idUnidTransp><infUnidCarga>"
      "<tpUnidCarga>1</tpUnidCarga><lacUnidCarga><nLacre>L1</nLacre></lacUnidCarga><lacUnidCarga><nLacre>L2"
      "</nLacre></lacUnidCarga></infUnidCarga></infUnidTransp></infNF><infNFe><chNFe>K1</chNFe></infNFe><infNFe>"
      "<chave>K2</chave><chNFe>K3</chNFe></infNFe></infDoc></infCTeNorm>"));
  const TInfDoc& d = l->cte().infCTeNorm.infDoc;
  ASSERT_EQ(d.infNF.Count(), 2);
  EXPECT_EQ(d.infNF[0].modelo, moNF011AAvulsa);
  EXPECT_EQ(d.infNF[0].nPeso, Moeda("12.5"));
  EXPECT_EQ(d.infNF[0].infUnidTransp.Count(), 0);
  EXPECT_EQ(d.infNF[1].modelo, moNFProdutor);
  ASSERT_EQ(d.infNF[1].infUnidTransp.Count(), 1);
  ASSERT_EQ(d.infNF[1].infUnidTransp[0].infUnidCarga.Count(), 1);
  ASSERT_EQ(d.infNF[1].infUnidTransp[0].infUnidCarga[0].lacUnidCarga.Count(), 2);
  EXPECT_EQ(d.infNF[1].infUnidTransp[0].infUnidCarga[0].lacUnidCarga[1].nLacre, "L2");
  EXPECT_EQ(d.infNF[1].infUnidCarga.Count(), 0);
  ASSERT_EQ(d.infNFe.Count(), 2);
  EXPECT_EQ(d.infNFe[0].chave, "K1");
  EXPECT_EQ(d.infNFe[1].chave, "K2");
}

TEST(LeitorNormal, StrictCodesOfTheTransportedDocumentsStopTheRead) {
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
  EXPECT_EQ(n.infDoc.infOutros[0].tpDoc, tdDeclaracao);
  EXPECT_EQ(n.infDoc.infDCe.Count(), 1);
  EXPECT_EQ(n.docAnt.emiDocAnt.Count(), 1);
  EXPECT_EQ(n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntPap[0].tpDoc, daBL);
  EXPECT_EQ(n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chCTe, "E");
  EXPECT_EQ(n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave, "");
  EXPECT_EQ(n.veicNovos.Count(), 1);
  EXPECT_EQ(n.infDocRef.Count(), 1);
  EXPECT_EQ(n.infDocRef[0].dEmi, vx::TDateTime());
  EXPECT_EQ(n.infServVinc.infCTeMultimodal.Count(), 1);
  ASSERT_EQ(n.seg.Count(), 2);
  EXPECT_EQ(n.seg[1].respSeg, rsTomadorServico);
  ASSERT_EQ(n.infGTVe.Count(), 2);
  EXPECT_EQ(n.infGTVe[1].Comp[0].tpComp, tcOutros);
}

TEST(LeitorNormal, UnitCodeMustBeAUnitOfMeasure) {
  for (const char* codigo : {"06", "99", "-1", "x", ""}) {
    Leitura l(Doc(std::string("<infCTeNorm><infCarga><infQ><cUnid>") + codigo + "</cUnid></infQ></infCarga></infCTeNorm>"));
    EXPECT_NE(Falha<dfe::EConvertError>(l), "") << codigo;
  }
}

// ---- modals --------------------------------------------------------------------

TEST(LeitorModais, RoadGroupEmptiesItsListsAndReadsOlderLayoutVehicles) {
  Leitura l(Doc("<infCTeNorm><infModal><rodo><RNTRC>12345678</RNTRC></rodo></infModal></infCTeNorm>"));
  l.cte().infCTeNorm.rodo.veic.New();
  l.cte().infCTeNorm.rodo.moto.New();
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
  EXPECT_EQ(r.veic[0].cInt, "42");
  EXPECT_EQ(r.veic[0].tpProp, tpTerceiro);
  EXPECT_EQ(r.veic[0].tpRod, dfe::trCavaloMecanico);
  EXPECT_EQ(r.veic[0].Prop.CNPJCPF, "111");
  EXPECT_EQ(r.veic[0].Prop.tpProp, dfe::tpOutros);
  EXPECT_EQ(r.moto[0].xNome, "J");

  Leitura semRodado(Doc("<infCTeNorm><infModal><rodo><veic><tpCar>02</tpCar></veic></rodo></infModal></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(semRodado), "Valor string inválido para TTipoRodado: ");
}

TEST(LeitorModais, WaterwayNavigationAirManifestPipelineTariff) {
  Leitura aquav(Doc("<infCTeNorm><infModal><aquav><xNavio>N</xNavio></aquav></infModal></infCTeNorm>"));
  aquav.cte().infCTeNorm.aquav.tpNav = dfe::tnCabotagem;
  ASSERT_TRUE(aquav.leitor.LerXml());
  EXPECT_EQ(aquav.cte().infCTeNorm.aquav.tpNav, dfe::tnCabotagem);
  Leitura nav(Doc("<infCTeNorm><infModal><aquav><tpNav>2</tpNav></aquav></infModal></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(nav), "Valor string inválido para TTipoNavegacao: 2");

  auto aereo = Lido(Doc("<infCTeNorm><infModal><aereo><natCarga><cInfManu>07</cInfManu><cInfManu>01</cInfManu>"
                        "<x:cInfManu xmlns:x=\"urn:x\">99</x:cInfManu><cInfManu>99</cInfManu></natCarga></aereo>"
                        "</infModal></infCTeNorm>"));
  const TpInfManuCollection& m = aereo->cte().infCTeNorm.aereo.natCarga.cinfManu;
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m[0].nInfManu, imNR);
  EXPECT_EQ(m[2].nInfManu, imOUTRO);

  auto duto = Lido(Doc("<infCTeNorm><infModal><duto><vTar>0.123456</vTar></duto></infModal></infCTeNorm>"));
  EXPECT_EQ(duto->cte().infCTeNorm.duto.vTar, Moeda("0.1235"));
  EXPECT_EQ(duto->cte().infCTeNorm.duto.classDuto, tcdNenhum);
  Leitura classe(Doc("<infCTeNorm><infModal><duto><classDuto>4</classDuto></duto></infModal></infCTeNorm>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(classe), "Valor string inválido para TclassDuto: 4");
}

TEST(LeitorModais, RailSendersAreReadFromMutualTraffic) {
  auto l = Lido(Doc("<infCTeNorm><infModal><ferrov><tpTraf>1</tpTraf><trafMut><respFat>2</respFat><ferrEmi>1"
                    "</ferrEmi><vFrete>10</vFrete><ferroEnv><CNPJ>1</CNPJ><xNome>F</xNome><enderFerro><cMun>3550308"
                    "</cMun><CEP>01001000</CEP></enderFerro></ferroEnv></trafMut><fluxo>X</fluxo></ferrov></infModal>"
                    "</infCTeNorm>"));
  const TFerrov& f = l->cte().infCTeNorm.ferrov;
  EXPECT_EQ(f.trafMut.respFat, tmDestino);
  EXPECT_EQ(f.trafMut.vFrete, Moeda("10"));
  ASSERT_EQ(f.ferroEnv.Count(), 1);
  EXPECT_EQ(f.ferroEnv[0].enderFerro.CEP, 1001000);
}

// ---- complement, annulment, substitution, collection ----------------------------

TEST(LeitorGrupos, ComplementedKeysByLayout) {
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
  const std::string anu = "<infCteAnu><chCte>K</chCte><dEmi>2025-01-02</dEmi></infCteAnu>";
  EXPECT_EQ(Lido(Doc(anu))->cte().infCteAnu.chCTe, "K");
  EXPECT_EQ(Lido(Doc(anu, Ide("67")))->cte().infCteAnu.chCTe, "");

  auto sub = Lido(Doc("<infCTeNorm><infCteSub><chCte>S</chCte><tomaICMS><refNF><CPF>111</CPF><mod>01</mod><serie>001"
                      "</serie><valor>10</valor></refNF></tomaICMS></infCteSub></infCTeNorm>"));
  const TInfCteSub& s = sub->cte().infCTeNorm.infCteSub;
  EXPECT_EQ(s.chCte, "S");
  EXPECT_EQ(s.indAlteraToma, dfe::tiNao);
  EXPECT_EQ(s.tomaICMS.refNF.CNPJCPF, "111");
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
  l.cte().infCTeNorm.cobr.fat.nFat = "ANTES";
  l.cte().infCTeNorm.cobr.dup.New();
  l.cte().infCTeNorm.cobr.dup.New();
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().infCTeNorm.cobr.fat.nFat, "ANTES");
  ASSERT_EQ(l.cte().infCTeNorm.cobr.dup.Count(), 1);
  EXPECT_EQ(l.cte().infCTeNorm.cobr.dup[0].dVenc, Data(2025, 4, 1));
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
  std::function<bool(const TCTe&)> zero;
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

TEST(LeitorTexto, CharactersOutsideLatin1ArriveIntact) {
  auto l = Lido(Doc("<emit><xNome>Łódź Transportes – São Paulo 運輸 🚚</xNome></emit>"));
  EXPECT_EQ(l->cte().emit.xNome, "Łódź Transportes – São Paulo 運輸 🚚");
}

// ---- hostile input -----------------------------------------------------------------

TEST(LeitorHostil, OversizedTextIsRefusedBeforeParsing) {
  std::string enorme = Doc("<compl><xObs>" + std::string(TCTeXmlReader::kTamanhoMaximo, 'x') + "</xObs></compl>");
  Leitura l(std::move(enorme));
  const std::string m = Falha<dfe::EZORoException>(l);
  EXPECT_EQ(m.rfind("Arquivo Xml do CTe grande demais (", 0), 0u) << m;
  EXPECT_EQ(l.leitor.Document().Root(), nullptr);
  // Up to the limit itself a document is read.
  std::string noLimite = Doc("<emit><xNome>X</xNome></emit>");
  noLimite.append(TCTeXmlReader::kTamanhoMaximo - noLimite.size(), ' ');
  auto lido = Lido(noLimite);
  EXPECT_EQ(lido->cte().emit.xNome, "X");
}

TEST(LeitorHostil, DeepNestingIsRefusedByTheParser) {
  std::string fundo;
  for (int i = 0; i < 5000; ++i) fundo += "<a>";
  for (int i = 0; i < 5000; ++i) fundo += "</a>";
  Leitura l(Doc("<compl>" + fundo + "</compl>"));
  EXPECT_NE(Falha<dfe::EZORoXmlException>(l), "");
}

TEST(LeitorHostil, EntitiesOfADocumentTypeAreNeverExpanded) {
  std::string dtd = "<!DOCTYPE CTe [<!ENTITY a \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\">";
  const char* anterior = "a";
  const std::string nomes[] = {"b", "c", "d", "e", "f", "g", "h", "i"};
  for (const std::string& n : nomes) {
    dtd += "<!ENTITY " + n + " \"";
    for (int i = 0; i < 10; ++i) dtd += std::string("&") + anterior + ";";
    dtd += "\">";
    anterior = n.c_str();
  }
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
  for (const char* texto : {"<CTe><infCte>", "não é xml", "<CTe></cte>", "\xff\xfe<\x00C\x00"}) {
    Leitura l(texto);
    EXPECT_NE(Falha<dfe::EZORoXmlException>(l), "") << texto;
  }
}

}  // namespace
}  // namespace cte
