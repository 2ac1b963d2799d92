// The reader's own rules on small documents made for each: framing and its
// error texts, the choice of groups by kind of document, and the absent-element,
// code and list rules of identification, parties, values, taxes, payments and
// the groups around the content.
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

// ---- framing ---------------------------------------------------------------

TEST(LeitorFraming, NoTreeIsRefusedBeforeTheTextIsLookedAt) {
  // The reader gets neither a tree nor any text, so the check for missing text could fire as well.
  // Expecting the destination message pins down that the tree is checked first.
  TCTeXmlReader r(nullptr);
  try {
    (void)r.LerXml();
    // FAIL leaves the test at once when the read returns normally. An exception of an unrelated
    // type would pass by the catch below and fail the test too.
    FAIL();
  } catch (const dfe::EZORoException& e) {
    EXPECT_STREQ(e.what(), "Destino não informado, informe a classe [TCTe] de destino.");
  }
}

TEST(LeitorFraming, EmptyTextIsRefusedAndBlanksGoToTheParser) {
  Leitura vazio("");
  EXPECT_EQ(Falha<dfe::EZORoException>(vazio), "Arquivo Xml do CTe não carregado.");
  Leitura brancos("   ");
  // Three blanks count as text, so they get past the empty check and fail in the XML parser with
  // its own exception type. The wording belongs to the parser, so the test asks just for some
  // message.
  EXPECT_NE(Falha<dfe::EZORoXmlException>(brancos), "");
}

// One malformed document and the exact message it must raise. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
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

// The first four cases show that the wrapper's name fixes which document it must hold and that
// infCte has to be a direct child of that document. Attribute names are matched by case, so "id"
// counts as absent. The last two messages end after the colon because the converter quotes the
// text it was given, and an absent element gives it an empty one.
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
    // Blanks around the Id survive the read, unlike those of most values trimmed elsewhere in
    // these tests. "4.00" and "4,00" both give 4.0.
    auto l = Lido("<CTe" + kNs + "><infCte Id=\" CTe1 \" versao=\"" + versao + "\">" + Ide() + "</infCte></CTe>");
    EXPECT_EQ(l->cte().infCTe.Id, " CTe1 ");
    EXPECT_DOUBLE_EQ(l->cte().infCTe.versao, 4.0);
  }
  // The Id is stored before the version is looked for, so a read that fails on the missing version
  // still leaves "CTe1" in the tree. A caller can't take a failed read to mean an untouched tree.
  Leitura sem("<CTe" + kNs + "><infCte Id=\"CTe1\">" + Ide() + "</infCte></CTe>");
  (void)Falha<dfe::EZORoException>(sem);
  EXPECT_EQ(sem.cte().infCTe.Id, "CTe1");
  // A version that is present but not a number fails in the conversion, with a different exception
  // type from the one for an absent version.
  Leitura texto("<CTe" + kNs + "><infCte Id=\"CTe1\" versao=\"quatro\">" + Ide() + "</infCte></CTe>");
  EXPECT_NE(Falha<dfe::EConvertError>(texto), "");
}

TEST(LeitorFraming, AnyRootNameWithAnInfCteIsRead) {
  // The root is called Qualquer here: for a document without a wrapper, the infCte child is what
  // identifies it, not the root's name.
  auto l = Lido(Doc("<emit><CNPJ>11222333000181</CNPJ></emit>", Ide(), "Qualquer"));
  EXPECT_EQ(l->cte().emit.CNPJ, "11222333000181");
}

TEST(LeitorFraming, ProtocolIsReadFirstAndStaysWhenTheDocumentFails) {
  // The wrapper and its protocol are good, but the inner CTe has no infCte. The read therefore
  // fails after the protocol was stored, and the three checks below find its values in the tree.
  Leitura l("<cteProc" + kNs + ">" + Prot() + "<CTe><semInfCte/></CTe></cteProc>");
  EXPECT_EQ(Falha<dfe::EZORoException>(l), "Arquivo Xml incorreto.");
  EXPECT_EQ(l.cte().procCTe.cStat, 100);
  EXPECT_EQ(l.cte().procCTe.nProt, "135250000012345");
  EXPECT_EQ(l.cte().procCTe.dhRecbto, Data(2025, 3, 1, 10, 20, 35));
}

TEST(LeitorFraming, BareDocumentLeavesTheProtocolAlone) {
  Leitura l(Doc(""));
  // A value set beforehand tells "left alone" from "cleared": with no wrapper there is no protocol
  // to read, and the old number must survive.
  l.cte().procCTe.nProt = "anterior";
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().procCTe.nProt, "anterior");
}

TEST(LeitorFraming, SupplementAndSignatureAreReadOnlyBesideInfCte) {
  const std::string supl = "<infCTeSupl><qrCodCTe>http://qr</qrCodCTe></infCTeSupl>";
  const std::string sig =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>c2ln</SignatureValue></Signature>";
  // The first argument of Doc lands inside infCte, where the two groups must be ignored; the last
  // argument lands beside it, where they must be read. The same text is used both times, so
  // position alone makes the difference.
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
  // An empty string here means that the tpCTe element is left out of the document, not that it is
  // written empty.
  const char* tpCTe;
  // Whether each group is expected to reach the tree. False is checked as strictly as true, so a
  // group read for the wrong kind fails the test.
  bool rem, toma, det, detGTV;
};

class LeitorDespacho : public testing::TestWithParam<CasoDespacho> {};

TEST_P(LeitorDespacho, ReadsTheGroupsOfItsKindOnly) {
  const CasoDespacho& k = GetParam();
  const std::string tp = *k.tpCTe == '\0' ? "" : std::string("<tpCTe>") + k.tpCTe + "</tpCTe>";
  // The document carries all four groups whatever its kind, so what arrives depends on model and
  // kind alone. The taker has 1 and the sender 2, which would expose one being read into the
  // other.
  auto l = Lido(Doc("<toma><CNPJ>1</CNPJ></toma><rem><CNPJ>2</CNPJ></rem><det><xMunIni>A</xMunIni></det>"
                    "<detGTV><qCarga>1</qCarga></detGTV>",
                    Ide(k.mod, tp)));
  EXPECT_EQ(l->cte().rem.CNPJCPF == "2", k.rem);
  EXPECT_EQ(l->cte().toma.CNPJCPF == "1", k.toma);
  EXPECT_EQ(l->cte().det.Count() == 1, k.det);
  EXPECT_EQ(l->cte().detGTV.qCarga == 1.0, k.detGTV);
}

// Model 57 reads the sender for kind 0 or no kind, but the taker and the det list for kinds 5 and
// 6. Model 64 reads the sender plus detGTV. The unknown model 99 is handled like 67, with the
// taker alone.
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
  // Each identification spoils one number: a letter in CFOP, no mod at all, and a serie of "1.0",
  // refused although its fraction is zero. None of them has a print format either, yet the
  // conversion error wins, so these three numbers are converted before the print format is.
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
    // The tree starts at yes, so the cases with an empty or absent element prove that the reader
    // writes no instead of keeping the old value. The optional codes in the next test behave the
    // other way round.
    l.cte().ide.indGlobalizado = dfe::tiSim;
    ASSERT_TRUE(l.leitor.LerXml());
    EXPECT_EQ(l.cte().ide.indGlobalizado, esperado) << elemento;
  }
}

TEST(LeitorIde, OptionalCodesKeepTheTreeWhenAbsentAndRaiseWhenUnlisted) {
  Leitura l(Doc(""));
  // Values are set first because these three codes must survive when their elements are absent. A
  // caller reusing a tree therefore keeps the codes of the previous document.
  l.cte().ide.procEmi = dfe::peAvulsaFisco;
  l.cte().ide.retira = rtNao;
  l.cte().ide.indIEToma = dfe::inIsento;
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().ide.procEmi, dfe::peAvulsaFisco);
  EXPECT_EQ(l.cte().ide.retira, rtNao);
  EXPECT_EQ(l.cte().ide.indIEToma, dfe::inIsento);
  // Unlike retira below, procEmi is strict: a code outside its table stops the read, and the
  // message quotes the code.
  Leitura nove(Doc("", Ide("57", "<tpCTe>0</tpCTe><procEmi>9</procEmi>")));
  EXPECT_EQ(Falha<dfe::EZORoException>(nove), "Valor string inválido para TZORoProcessoEmissao: 9");
  // Unlisted codes of the lenient kinds give the first member.
  auto l2 = Lido(Doc("", Ide("57", "<tpCTe>0</tpCTe><retira>7</retira>")));
  EXPECT_EQ(l2->cte().ide.retira, rtSim);
}

TEST(LeitorIde, TakerOfTheFourthKindIsReadAfterTheOthersAndOverridesThem) {
  // toma3 says 0 and toma4 says 4, and both members must end as tmOutros. Reading toma4 also
  // writes the kind into toma03, so code that looks at toma03 alone still sees the taker in force.
  auto ambos = Lido(Doc("", Ide("57", "<tpCTe>0</tpCTe>",
                                "<toma3><toma>0</toma></toma3><toma4><toma>4</toma><CPF>11144477735</CPF>"
                                "<xNome>OUTRO</xNome><enderToma><xLgr>RUA</xLgr><cMun>3550308</cMun>"
                                "</enderToma></toma4>")));
  EXPECT_EQ(ambos->cte().ide.toma03.Toma, tmOutros);
  EXPECT_EQ(ambos->cte().ide.toma4.toma, tmOutros);
  EXPECT_EQ(ambos->cte().ide.toma4.CNPJCPF, "11144477735");
  EXPECT_EQ(ambos->cte().ide.toma4.enderToma.cMun, 3550308);

  // Without toma4 the kind comes from toma3, where 2 gives tmRecebedor, and whatever the tree held
  // in toma4 stays.
  Leitura so3(Doc("", Ide("57", "<tpCTe>0</tpCTe>", "<toma3><toma>2</toma></toma3>")));
  so3.cte().ide.toma4.xNome = "ANTES";
  ASSERT_TRUE(so3.leitor.LerXml());
  EXPECT_EQ(so3.cte().ide.toma03.Toma, tmRecebedor);
  EXPECT_EQ(so3.cte().ide.toma4.xNome, "ANTES");
}

// A delivery fragment and the two choices it must produce, one for the date and one for the time.
struct CasoEntrega {
  const char* nome;
  std::string entrega;
  TzcteTipoDataPeriodo tipoData;
  TzcteTipoHorarioIntervalo tipoHora;
};

class LeitorEntrega : public testing::TestWithParam<CasoEntrega> {};

// The two choices are checked separately because either may be present without the other: an
// interval of hours with no date group must leave the date as not informed.
TEST_P(LeitorEntrega, DateAndTimeChoicesAreReadApart) {
  auto l = Lido(Doc("<compl>" + GetParam().entrega + "</compl>"));
  EXPECT_EQ(l->cte().compl_.Entrega.TipoData, GetParam().tipoData);
  EXPECT_EQ(l->cte().compl_.Entrega.TipoHora, GetParam().tipoHora);
}

// The choice comes from which group is present, not from the code inside it. comData with tpPer 2
// gives tdNaData, and comHora with tpHor 3 gives thNoHorario; the codes themselves go to the
// group's own field, as the next test shows. An empty Entrega and an absent one give the same
// result.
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
  // Code 2 is kept here as tdAteData, while TipoData for the same group is tdNaData. The two
  // fields answer different questions and must not be merged.
  EXPECT_EQ(c.Entrega.comData.tpPer, tdAteData);
  EXPECT_EQ(c.Entrega.comData.dProg, Data(2025, 3, 10));
  EXPECT_EQ(c.Entrega.comHora.tpHor, thApartirHorario);
  // The element holds a time without a date, so the expected value is built from the time part
  // alone, with no day added.
  EXPECT_EQ(c.Entrega.comHora.hProg, vx::TDateTime(vx::TDayCount::EncodeTime(8, 30, 0)));
  ASSERT_EQ(c.ObsCont.Count(), 2);
  // The attribute keeps its blanks, and when it is absent, as in the second remark, the field is
  // empty and no error is raised.
  EXPECT_EQ(c.ObsCont[0].xCampo, " Campo ");
  EXPECT_EQ(c.ObsCont[1].xCampo, "");
  ASSERT_EQ(c.ObsFisco.Count(), 1);
  EXPECT_EQ(c.ObsFisco[0].xTexto, "T3");
}

// ---- parties ---------------------------------------------------------------

TEST(LeitorPartes, CnpjOrCpfAndTheTakerCodes) {
  // Three ways of identifying a party: the issuer's CPF goes into the field named CNPJ; a sender
  // with both numbers keeps the CNPJ; a recipient whose CNPJ is empty falls back to the CPF. The
  // unlisted CRT 9 becomes crtNenhum without an error.
  auto l = Lido(Doc("<emit><CPF>11144477735</CPF><CRT>9</CRT></emit><rem><CNPJ>33000167000101</CNPJ><CPF>1</CPF>"
                    "</rem><dest><CNPJ></CNPJ><CPF>11144477735</CPF><enderDest><CEP>00000000</CEP><fone>11</fone>"
                    "</enderDest></dest>"));
  EXPECT_EQ(l->cte().emit.CNPJ, "11144477735");
  EXPECT_EQ(l->cte().emit.CRT, crtNenhum);
  EXPECT_EQ(l->cte().rem.CNPJCPF, "33000167000101");
  EXPECT_EQ(l->cte().dest.CNPJCPF, "11144477735");
  EXPECT_EQ(l->cte().dest.enderDest.CEP, 0);

  // Model 67 is needed here, since a plain 57 document would not read the taker group. With no
  // taker code in it the kind comes out as tmRemetente.
  auto os = Lido(Doc("<toma><CNPJ>1</CNPJ></toma>", Ide("67")));
  EXPECT_EQ(os->cte().toma.Toma, tmRemetente);
  // The same group is strict about indIEToma: 7 is not in its table and stops the read.
  Leitura ruim(Doc("<toma><CNPJ>1</CNPJ><indIEToma>7</indIEToma></toma>", Ide("67")));
  EXPECT_EQ(Falha<dfe::EZORoException>(ruim), "Valor string inválido para TindIEDest: 7");
}

// ---- values and taxes --------------------------------------------------------

TEST(LeitorValores, ComponentsAreReplacedInDocumentOrder) {
  Leitura l(Doc("<vPrest><vTPrest>3</vTPrest><Comp><xNome>A</xNome><vComp>1</vComp></Comp><Comp><xNome>B</xNome>"
                "<vComp>1,5</vComp></Comp><Comp><xNome>C</xNome><vComp>0.5</vComp></Comp></vPrest>"));
  // An old component is put in first. A count of 3 and not 4 afterwards shows that the list is
  // emptied before the document's components are added.
  l.cte().vPrest.Comp.New().xNome = "ANTES";
  ASSERT_TRUE(l.leitor.LerXml());
  ASSERT_EQ(l.cte().vPrest.Comp.Count(), 3);
  EXPECT_EQ(l.cte().vPrest.Comp[0].xNome, "A");
  // The document writes "1,5": a decimal comma is accepted in money values as well as a point.
  EXPECT_EQ(l.cte().vPrest.Comp[1].vComp, Moeda("1.5"));
  Leitura vazio(Doc("<vPrest><vTPrest>3</vTPrest></vPrest>"));
  // The list is emptied even when the document has no components, so nothing of an earlier read
  // can remain.
  vazio.cte().vPrest.Comp.New();
  ASSERT_TRUE(vazio.leitor.LerXml());
  EXPECT_EQ(vazio.cte().vPrest.Comp.Count(), 0);
}

// The content of the ICMS element and the tax situation the tree must show after the read.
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

// Groups are read in the reader's own order, not the document's: ICMS90 stands before ICMS00 in
// the case Dois, and cst90 still wins. The group's presence is enough for ICMS60 without a CST,
// and ICMSOutraUF and ICMSSN give their own members although their CST is 90. In ICMS45, 41 sets
// the situation but 50 leaves the fresh tree's cstVazio.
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
  // Money is rounded, not cut: 12.345678 becomes 12.3457. CST 50 does reach the field of its own
  // group, though it doesn't change the overall situation, and an ICMS60 without a CST gets
  // cstVazio instead of an error.
  auto l = Lido(Doc("<imp><ICMS><ICMS45><CST>50</CST></ICMS45><ICMS00><CST>00</CST><vBC>100</vBC><pICMS>12"
                    "</pICMS><vICMS>12.345678</vICMS></ICMS00><ICMS60/></ICMS></imp>"));
  EXPECT_EQ(l->cte().imp.ICMS.ICMS45.CST, dfe::cst50);
  EXPECT_EQ(l->cte().imp.ICMS.ICMS00.vICMS, Moeda("12.3457"));
  EXPECT_EQ(l->cte().imp.ICMS.ICMS60.CST, dfe::cstVazio);
  // A CST that is present but unlisted is an error, unlike an absent one.
  Leitura ruim(Doc("<imp><ICMS><ICMS00><CST>99</CST></ICMS00></ICMS></imp>"));
  EXPECT_EQ(Falha<dfe::EZORoException>(ruim), "Valor string inválido para TCSTIcms: 99");
}

TEST(LeitorValores, TaxesWithoutIcmsStillSetTheirOwnValues) {
  Leitura l(Doc("<imp><infAdFisco>X</infAdFisco></imp>"));
  // All three values are set beforehand to separate two rules: without an ICMS element the tax
  // situation keeps cst20, while the absent totals vTotTrib and vTotDFe are overwritten with zero.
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
  // For kind 5 the 100 of the total group must end up in the taxes in place of their own 90, so
  // the total has to be applied after the taxes. Kind 6 has the same body and keeps 90.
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
  // The zone group in the text lacks its type element, so the type set here must still be there
  // after the read, next to the two values that were read.
  l.cte().imp.IBSCBS.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS = dfe::tpALCZFMCBSOpInd;
  ASSERT_TRUE(l.leitor.LerXml());
  const TgIBSCBS& g = l.cte().imp.IBSCBS.gIBSCBS;
  EXPECT_EQ(l.cte().imp.IBSCBS.CST, dfe::cst000);
  EXPECT_EQ(l.cte().imp.IBSCBS.indDoacao, dfe::tieNenhum);
  // The element pIBSUF fills the member pIBS, so the names in the tree and in the document differ
  // here.
  EXPECT_DOUBLE_EQ(g.gIBSUF.pIBS, 0.1);
  // Both returns carry a rate of 1.5 and a value of 10. The state group takes the value and leaves
  // the rate at zero; the CBS group takes its rate too.
  EXPECT_DOUBLE_EQ(g.gIBSUF.gDevTrib.pDevTrib, 0);
  EXPECT_DOUBLE_EQ(g.gIBSUF.gDevTrib.vDevTrib, 10);
  EXPECT_DOUBLE_EQ(g.gCBS.gDevTrib.pDevTrib, 1.5);
  EXPECT_DOUBLE_EQ(g.gCBS.gALCZFMCBS.pAliqEfetRegCBS, 0.5);
  EXPECT_EQ(g.gCBS.gALCZFMCBS.tpALCZFMCBS, dfe::tpALCZFMCBSOpInd);
  EXPECT_DOUBLE_EQ(g.gCBS.vCBS, 0.9);

  // Without the inner gIBSCBS group the outer codes are read and the inner values are not touched,
  // so the 7 set here survives.
  Leitura semValores(Doc("<imp><IBSCBS><CST>410</CST><cClassTrib>410001</cClassTrib></IBSCBS></imp>"));
  semValores.cte().imp.IBSCBS.gIBSCBS.vBC = 7;
  ASSERT_TRUE(semValores.leitor.LerXml());
  EXPECT_EQ(semValores.cte().imp.IBSCBS.CST, dfe::cst410);
  EXPECT_DOUBLE_EQ(semValores.cte().imp.IBSCBS.gIBSCBS.vBC, 7);

  // These CST codes are refused for their form: two digits, four digits, or a letter. A
  // well-formed three-digit code missing from the table is not an error but is kept with an alert,
  // as the round-trip tests show. indDoacao has no such tolerance.
  for (const auto& [grupo, mensagem] : std::vector<std::pair<std::string, std::string>>{
           {"<IBSCBS><CST>99</CST></IBSCBS>", "Valor string inválido para TCSTIBSCBS: 99"},
           {"<IBSCBS><CST>1000</CST></IBSCBS>", "Valor string inválido para TCSTIBSCBS: 1000"},
           {"<IBSCBS><CST>A00</CST></IBSCBS>", "Valor string inválido para TCSTIBSCBS: A00"},
           {"<IBSCBS><CST>000</CST><indDoacao>2</indDoacao></IBSCBS>", "Valor string inválido para TIndicadorEx: 2"}}) {
    Leitura ruim(Doc("<imp>" + grupo + "</imp>"));
    EXPECT_EQ(Falha<dfe::EZORoException>(ruim), mensagem);
  }
}

TEST(LeitorIBSCBS, GovernmentPurchaseReferencesAndEmptyCodes) {
  // Empty code elements, in either notation, mean none, while the unlisted 9 further down raises.
  // Each refDFeAnt adds an entry to the list, with its blanks trimmed.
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
  // A second read into the same tree appends again, so 2 payments become 4. Price components are
  // replaced instead; a caller who reads twice needs a fresh tree or must clear the payments
  // first.
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.cte().pgtoVinc.pgto.Count(), 4);

  Leitura ruim(Doc("<pgtoVinc><pgto nPag=\"x\"/></pgtoVinc>"));
  EXPECT_NE(Falha<dfe::EConvertError>(ruim), "");
  // The entry is added to the list before its number is converted, so the failed read leaves one
  // incomplete payment behind.
  EXPECT_EQ(ruim.cte().pgtoVinc.pgto.Count(), 1);
}

// ---- protocol, QR code, signature, responsible, authorised ------------------

TEST(LeitorEnvolventes, QrMarkersSignatureWithoutKeyAuthorisedPartiesAndResponsible) {
  // The QR code holds CDATA markers written as escaped text, so the parser hands them over as
  // plain characters and the reader must strip them to leave "abc". The Signature declares no
  // namespace of its own, unlike the one in the framing test, and is read all the same.
  Leitura l(Doc("<autXML><CNPJ>33000167000101</CNPJ></autXML><autXML><CPF>11144477735</CPF></autXML>"
                "<infRespTec><CNPJ>1</CNPJ><CPF>2</CPF><idCSRT>01</idCSRT></infRespTec>",
                Ide(), "CTe", "4.00",
                "<infCTeSupl><qrCodCTe>&lt;![CDATA[abc]]&gt;</qrCodCTe></infCTeSupl><Signature><SignedInfo>"
                "<Reference URI=\"#CTe1\"><DigestValue>ZGln</DigestValue></Reference></SignedInfo>"
                "<SignatureValue>c2ln</SignatureValue></Signature>"));
  // The signature in the text has no key information, so the certificate already in the tree must
  // stay, while the other signature fields are filled.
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
  // Both numbers are given and the CNPJ is the one kept. The identifier "01" becomes the integer
  // 1, losing its leading zero.
  EXPECT_EQ(c.infRespTec.CNPJ, "1");
  EXPECT_EQ(c.infRespTec.idCSRT, 1);
}

}  // namespace
}  // namespace cte
