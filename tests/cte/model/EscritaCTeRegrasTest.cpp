// The writer's rules one by one on small changes of the road CT-e: the alert
// lines it gives for missing, too long and too many values, what it leaves out
// or fills in, and what it stores back into the tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FixturasCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/core/ChaveAcesso.h"

namespace cte {
namespace {

using fixturas::Moeda;
using vx::TDateTime;

// Alert line in the writer's default format.
std::string Alerta(const std::string& id, const std::string& tag, const std::string& desc, const std::string& msg) {
  // The level placeholder stays in the expected line as literal text. For the missing street the
  // result is TAG:%TAGNIVEL% ID:C05/xLgr(Logradouro) - Nenhum valor informado.
  return "TAG:%TAGNIVEL% ID:" + id + "/" + tag + "(" + desc + ") - " + msg + ".";
}

// The limit is passed as text and not as a number because its form differs between groups: 10 in
// one alert, 02 with a leading zero in another.
std::string Ocorrencias(const std::string& limite) {
  return "Número de ocorrências maior que o máximo permitido - Máximo " + limite;
}

// One rule as data: a change to the standard document and what must follow from it. Both
// parameterized suites below use it.
struct Caso {
  const char* nome;
  // Receives the tree and the writer, since some rules depend on document fields and others on
  // options or values held by the writer.
  std::function<void(TCTe&, TCTeXmlWriter&)> mudar;
  // Compared as a whole list, so an empty one claims that the change raises no alert at all.
  std::vector<std::string> alertas;     // exactly these, in this order
  std::vector<std::string> contem;      // fragments of the written text
  // Needed for rules that drop something, because a search for expected fragments cannot show that
  // a value is absent.
  std::vector<std::string> naoContem;
};

// The test framework finds this function through the type's namespace and prints the case name on
// failure instead of a dump of the object's bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class RegrasEscritaCTe : public ::testing::TestWithParam<Caso> {};

TEST_P(RegrasEscritaCTe, AlertasETextoEscrito) {
  const Caso& caso = GetParam();
  TCTe cte;
  fixturas::Rodoviario(cte);
  TCTeXmlWriter w(cte);
  // The change is made after the writer is constructed and still has to show in the output, so the
  // writer works on this tree and not on an earlier copy. Changing the order would hide that
  // dependency.
  caso.mudar(cte, w);
  // Alerts do not make the run fail: it returns true even in the cases that expect alert lines, so
  // a caller has to look at the list as well.
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  // Exact comparison, order included. An extra alert caused by the change, or one raised by the
  // base document, fails the case.
  EXPECT_EQ(w.ListaDeAlertas(), caso.alertas);
  for (const auto& f : caso.contem) EXPECT_NE(xml.find(f), std::string::npos) << f << "\n" << xml;
  for (const auto& f : caso.naoContem) EXPECT_EQ(xml.find(f), std::string::npos) << f;
}

// Sixty-one letters are enough to pass the limit for xNome. The name is reported as too long and
// still written whole, never cut.
const std::string kSessenta1(61, 'A');
// The fixed beginning has 22 characters, so with 978 more the text is 1000 long. Written in its
// CDATA wrapper it grows by 12, and the alert quotes that wrapped form.
const std::string kQr1000 = "https://qr.example/?p=" + std::string(978, 'x');
// The first 43 digits weighted 2 to 9 from the right add up to 406, which leaves 10 when divided
// by 11, so the check digit would be 1. The key ends in 0 and must be reported, yet it is written
// unchanged.
const std::string kChaveErrada = "35250311222333000181550010000043211100043210";

// The last argument names each test after its case. The framework accepts only letters, digits and
// underscores there and wants each name once, which limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegrasEscritaCTe,
    ::testing::Values(
        Caso{"ValorObrigatorioAusente",
             [](TCTe& c, TCTeXmlWriter&) { c.rem.enderReme.xLgr.clear(); },
             {Alerta("C05", "xLgr", "Logradouro", "Nenhum valor informado")},
             {"<enderReme><xLgr></xLgr><nro>100</nro>"},
             {}},
        Caso{"TextoLongoDemaisEhEscritoInteiro",
             [](TCTe& c, TCTeXmlWriter&) { c.emit.xNome = kSessenta1; },
             {Alerta("#101", "xNome", "Razão social ou Nome",
                     "Tamanho maior que o máximo permitido [" + kSessenta1 + "]")},
             {"<xNome>" + kSessenta1 + "</xNome>"},
             {}},
        Caso{"TelefoneCurtoDemais",
             [](TCTe& c, TCTeXmlWriter&) { c.dest.fone = "(1) 2-345"; },
             {Alerta("#044", "fone", "Telefone", "Tamanho menor que o mínimo permitido [12345]")},
             {"<fone>12345</fone><enderDest>"},
             {}},
        Caso{"OcorrenciasDemaisSaoTodasEscritas",
             [](TCTe& c, TCTeXmlWriter&) {
               // Eleven entries, CAMPO0 to CAMPO10, are one more than allowed. The expected text
               // contains CAMPO10, so passing the limit raises an alert but drops nothing.
               for (int i = 0; i < 11; ++i) c.compl_.ObsCont.New() = {"CAMPO" + std::to_string(i), "texto"};
             },
             {Alerta("F01", "ObsCont", "Observações de interesse do Contribuite", Ocorrencias("10"))},
             {"<ObsCont xCampo=\"CAMPO10\"><xTexto>texto</xTexto></ObsCont>"},
             {}},
        Caso{"CampoDeObservacaoLongoOuVazio",
             [](TCTe& c, TCTeXmlWriter&) {
               // An attribute that is too long is reported without quoting its value in brackets,
               // unlike the element texts above, and is still written in full.
               c.compl_.ObsFisco.New() = {std::string(21, 'C'), "a"};
               // A name made only of blanks counts as missing. The two alerts come in the order of
               // the entries.
               c.compl_.ObsFisco.New() = {"  ", "b"};
             },
             {Alerta("ZO5", "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido"),
              Alerta("ZO5", "xCampo", "Identificação do Campo", "Nenhum valor informado")},
             {"<ObsFisco xCampo=\"" + std::string(21, 'C') + "\"><xTexto>a</xTexto></ObsFisco>"},
             {}},
        Caso{"OrdensDeColetaAlemDoLimite",
             [](TCTe& c, TCTeXmlWriter&) {
               // Ten copies join the order the fixture already has, which takes the list past its
               // limit of 10.
               for (int i = 0; i < 10; ++i) c.infCTeNorm.rodo.occ.New() = c.infCTeNorm.rodo.occ[0];
             },
             {Alerta("#06", "occ", "Ordens de Coleta associados", Ocorrencias("10"))},
             {},
             {}},
        Caso{"ConjuntosDeDocumentosAnterioresAlemDeDois",
             [](TCTe& c, TCTeXmlWriter&) {
               // The reference matters: the fields set below must land in the new element of the
               // tree, not in a copy.
               auto& e = c.infCTeNorm.docAnt.emiDocAnt.New();
               e.CNPJCPF = "33000167000101";
               // Only the surrounding blanks are removed here; the word itself is written. The
               // sender's registration, in a later case, is left out altogether for the same word.
               e.IE = " ISENTO ";
               e.UF = "EX";
               e.xNome = "EMISSOR ANTERIOR";
               // Three sets against a limit of two, given different numbers, 900 to 902, so that
               // their keys differ.
               for (int i = 0; i < 3; ++i) e.idDocAnt.New().idDocAntEle.New().chCTe = fixturas::Chave(57, 900 + i);
             },
             {Alerta("#351", "idDocAnt", "Documentos de transporte anterior", Ocorrencias("02"))},
             {"<emiDocAnt><CNPJ>33000167000101</CNPJ><IE>ISENTO</IE><UF>EX</UF>"},
             {}},
        Caso{"QRCodeNoLimiteDeTamanho",
             [](TCTe& c, TCTeXmlWriter&) { c.infCTeSupl.qrCodCTe = std::string(40, 'q'); },
             {},
             {"<infCTeSupl><qrCodCTe><![CDATA[" + std::string(40, 'q') + "]]></qrCodCTe></infCTeSupl>"},
             {}},
        Caso{"QRCodeLongoDemais",
             [](TCTe& c, TCTeXmlWriter&) { c.infCTeSupl.qrCodCTe = kQr1000; },
             {Alerta("ZX02", "qrCodCTe", "Texto com o QR-Code impresso no DACTE",
                     "Tamanho maior que o máximo permitido [<![CDATA[" + kQr1000 + "]]>]")},
             {"<![CDATA[" + kQr1000 + "]]>"},
             {}},
        Caso{"ChaveComDigitoErrado",
             [](TCTe& c, TCTeXmlWriter&) { c.infCTeNorm.infDoc.infNFe[0].chave = kChaveErrada; },
             {Alerta("#298", "chave", "Chave de acesso das NF-e referenciadas", "Conteúdo inválido")},
             {"<chave>" + kChaveErrada + "</chave>"},
             {}},
        Caso{"RegimeTributarioAusente",
             [](TCTe& c, TCTeXmlWriter&) { c.emit.CRT = crtNenhum; },
             {Alerta("#103", "CRT", "Código do Regime Tributário", "Nenhum valor informado")},
             {"</enderEmit><CRT></CRT></emit>"},
             {}},
        Caso{"ComponenteSemValorOuSemNomeNaoEhEscrito",
             [](TCTe& c, TCTeXmlWriter&) {
               // A zero amount is enough to skip a component, even with a name.
               c.vPrest.Comp.New() = {"ZERADO", vx::Currency()};
               // A blank name is enough too, even with an amount. Neither raises an alert, and the
               // expected text shows the 300.00 component still closing the group.
               c.vPrest.Comp.New() = {"  ", Moeda(10)};
             },
             {},
             {"<vComp>300.00</vComp></Comp></vPrest>"},
             {"ZERADO"}},
        Caso{"DestinatarioEstrangeiro",
             [](TCTe& c, TCTeXmlWriter&) {
               // Only the country changes, yet the writer replaces the municipality code, its name
               // and the state with the values for abroad, and writes fourteen zeros as the
               // recipient's CNPJ. The postal code stays.
               c.dest.enderDest.cPais = 1063;
               c.dest.enderDest.xPais = "ARGENTINA";
             },
             {},
             {"<dest><CNPJ>00000000000000</CNPJ>",
              "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>20081000</CEP><UF>EX</UF><cPais>1063</cPais>"
              "<xPais>ARGENTINA</xPais></enderDest>"},
             {}},
        // Municipality names keep the accents the schema's text type allows
        // there (up to U+00FF); a character beyond it is replaced as in every
        // other text, and the other texts still lose their accents.
        Caso{"MunicipioComoDigitado",
             [](TCTe& c, TCTeXmlWriter&) {
               c.ide.xMunIni = "São Paulo";
               // The dash is U+2013, above the allowed range, so it turns into a blank, while the
               // accented letters on both sides of it remain.
               c.ide.xMunFim = "Tomé\u2013Açu";
               // Outer blanks are still trimmed from a municipality name even though its accents
               // are kept.
               c.rem.enderReme.xMun = "  Açailândia ";
               // The control value: an ordinary text in the same document loses its accent, so the
               // exception applies to municipality names and not to the whole run.
               c.compl_.xObs = "Entrega às 8h";
             },
             {},
             {"<xMunIni>São Paulo</xMunIni>", "<xMunFim>Tomé Açu</xMunFim>", "<xMun>Açailândia</xMun>",
              "<xObs>Entrega as 8h</xObs>"},
             {"Sao Paulo"}},
        Caso{"InscricaoEstadualPorExtensoOuComPontuacao",
             [](TCTe& c, TCTeXmlWriter&) {
               // The word is recognised in lower case and the element is left out, so the name
               // follows the CNPJ directly.
               c.rem.IE = "isento";
               // Punctuation is stripped before writing: 123.456.789-0 becomes 1234567890.
               c.dest.IE = "123.456.789-0";
             },
             {},
             {"<rem><CNPJ>33000167000101</CNPJ><xNome>", "<dest><CPF>11144477735</CPF><IE>1234567890</IE>"},
             {}},
        Caso{"NumeroDoEnderecoAjustado",
             [](TCTe& c, TCTeXmlWriter& w) {
               // The option is switched on in the writer that is about to run, so the accessor has
               // to hand out its own options and not a copy.
               w.Opcoes().AjustarTagNro = true;
               // Filled with zeros to three digits, giving 007.
               c.rem.enderReme.nro = "7";
               // A number that is not numeric is written as typed, even with the adjustment
               // switched on.
               c.dest.enderDest.nro = "S/N";
             },
             {},
             {"<enderReme><xLgr>AV INDUSTRIAL</xLgr><nro>007</nro>", "<nro>S/N</nro>"},
             {}},
        Caso{"HorariosDeEntregaComFormatoFixo",
             [](TCTe& c, TCTeXmlWriter&) {
               TEntrega& e = c.compl_.Entrega;
               // The kind is set twice, on the delivery and inside its group. The written tpPer is
               // the code of tdNoPeriodo, 4.
               e.TipoData = tdNoPeriodo;
               e.noPeriodo = {tdNoPeriodo, TDateTime::Encode(2025, 3, 2), TDateTime::Encode(2025, 3, 4)};
               e.TipoHora = thNoIntervalo;
               // These values hold a time of day only. They are written as hours, minutes and
               // seconds with leading zeros, as in 08:05:00, with no date part.
               e.noInter = {thNoIntervalo, TDateTime(vx::TDayCount::EncodeTime(8, 5, 0)),
                            TDateTime(vx::TDayCount::EncodeTime(17, 30, 9))};
             },
             {},
             {"<Entrega><noPeriodo><tpPer>4</tpPer><dIni>2025-03-02</dIni><dFim>2025-03-04</dFim></noPeriodo>"
              "<noInter><tpHor>4</tpHor><hIni>08:05:00</hIni><hFim>17:30:09</hFim></noInter></Entrega>"},
             {}},
        Caso{"EntregaSemHorarioInformadoNaoEhEscrita",
             [](TCTe& c, TCTeXmlWriter&) {
               // Choosing the kind of date alone does not bring out the delivery group.
               c.compl_.Entrega.TipoData = tdNoPeriodo;
               // The note has to go as well: with it the outer group would still have content, and
               // its disappearance could not be checked.
               c.compl_.xObs.clear();
             },
             {},
             {},
             {"<compl>", "<Entrega>"}},
        Caso{"ICMSDevidoAoDestinoParaNaoContribuinte",
             [](TCTe& c, TCTeXmlWriter&) { c.ide.indIEToma = dfe::inNaoContribuinte; },
             {},
             {"</ICMS><ICMSUFFim><vBCUFFim>0.00</vBCUFFim><pFCPUFFim>0.00</pFCPUFFim><pICMSUFFim>0.00</pICMSUFFim>"
              "<pICMSInter>0.00</pICMSInter><vFCPUFFim>0.00</vFCPUFFim><vICMSUFFim>0.00</vICMSUFFim>"
              "<vICMSUFIni>0.00</vICMSUFIni></ICMSUFFim></imp>"},
             {}},
        Caso{"ICMS20ComDesoneracaoSemBeneficio",
             [](TCTe& c, TCTeXmlWriter&) {
               // This field selects which tax group is written; the code inside ICMS20 only
               // supplies that group's own CST.
               c.imp.ICMS.SituTrib = dfe::cst20;
               // The amounts agree with each other: 12 percent of 1350 is 162. The relieved amount
               // of 12.50 comes with an empty benefit code, so the code is reported as missing and
               // its element is written empty.
               c.imp.ICMS.ICMS20 = {dfe::cst20, Moeda(10), Moeda(1350), Moeda(12), Moeda(162), 12.5, ""};
             },
             {Alerta("#228", "cBenef", "Código do Benefício Fiscal", "Nenhum valor informado")},
             {"<ICMS20><CST>20</CST><pRedBC>10.00</pRedBC><vBC>1350.00</vBC><pICMS>12.00</pICMS>"
              "<vICMS>162.00</vICMS><vICMSDeson>12.50</vICMSDeson><cBenef></cBenef></ICMS20>"},
             {}},
        Caso{"SituacaoSemGrupoDeixaICMSVazio",
             [](TCTe& c, TCTeXmlWriter&) { c.imp.ICMS.SituTrib = dfe::cst10; },
             {},
             {"<imp><ICMS></ICMS></imp>"},
             {}},
        Caso{"IBSCBSSemClassificacaoNaoEhEscrito",
             [](TCTe& c, TCTeXmlWriter&) {
               // Starts from the filled tax group so that the missing output can only come from
               // the cleared field.
               fixturas::RodoviarioIBSCBS(c);
               // Without the classification the whole group is dropped without an alert, and the
               // document total vTotDFe goes with it.
               c.imp.IBSCBS.cClassTrib.clear();
             },
             {},
             {},
             {"IBSCBS", "vTotDFe"}},
        Caso{"IBSCBSComEstornoDeCredito",
             [](TCTe& c, TCTeXmlWriter&) {
               // With this situation the group carries the credit reversal and no gIBSCBS part.
               c.imp.IBSCBS.CST = dfe::cst410;
               c.imp.IBSCBS.cClassTrib = "410001";
               // Only one of the two amounts is set. Once the reversal group is written, the other
               // one appears as 0.00 instead of being left out.
               c.imp.IBSCBS.gEstornoCred.vCBSEstCred = 10;
               c.imp.vTotDFe = 1500;
             },
             {},
             {"<IBSCBS><CST>410</CST><cClassTrib>410001</cClassTrib><gEstornoCred><vIBSEstCred>0.00</vIBSEstCred>"
              "<vCBSEstCred>10.00</vCBSEstCred></gEstornoCred></IBSCBS><vTotDFe>1500.00</vTotDFe></imp>"},
             {"gIBSCBS"}},
        Caso{"CompraGovernamentalReduzRedutorEmCadaEsfera",
             [](TCTe& c, TCTeXmlWriter&) {
               fixturas::RodoviarioIBSCBS(c);
               c.ide.gCompraGov.tpEnteGov = dfe::tcgUniao;
               // Written with four decimals, as 20.0000, unlike the money amounts with two.
               c.ide.gCompraGov.pRedutor = 20;
               // With the purchase data complete, a reduction group is expected both before vIBSUF
               // and before vIBSMun, with its rates written as zeros and not skipped.
               c.ide.gCompraGov.tpOperGov = dfe::togFornecimento;
             },
             {},
             {"<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>20.0000</pRedutor><tpOperGov>1</tpOperGov></gCompraGov>"
              "</ide>",
              "</gDif><gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.0000</pAliqEfet></gRed><vIBSUF>",
              "<gDevTrib><vDevTrib>0.10</vDevTrib></gDevTrib><gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.0000</pAliqEfet></gRed><vIBSMun>"},
             {}},
        Caso{"ObservacaoGlobalizadaEmBrancoNaoEhEscrita",
             [](TCTe& c, TCTeXmlWriter&) { c.infCTeNorm.infGlobalizado.xObs = "   "; },
             {},
             {},
             {"infGlobalizado"}},
        Caso{"ResponsavelTecnicoComCSRT",
             [](TCTe&, TCTeXmlWriter& w) {
               // The id and the code belong to the writer, not to the document tree. The id is
               // filled to three digits, 001.
               w.IdCSRT = 1;
               // Must never reach the document: only a hash derived from it is written, and the
               // case checks that the code itself appears nowhere.
               w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
             },
             {},
             {"<fone>1140028922</fone><idCSRT>001</idCSRT><hashCSRT>"},
             {"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"}},
        Caso{"ContingenciaSemDataFicaVaziaComAlerta",
             [](TCTe& c, TCTeXmlWriter&) {
               // This kind of issue requires the contingency date and reason. The date is left
               // unset, so its element is written empty with an alert. The check for 1899 makes
               // sure the zero date is not printed in its place.
               c.ide.tpEmis = dfe::teFSDA;
               c.ide.xJust = "SEFAZ FORA DO AR";
             },
             {Alerta("#057", "dhCont", "Data e Hora da entrada em contingência", "Nenhum valor informado")},
             {"</toma3><dhCont></dhCont><xJust>SEFAZ FORA DO AR</xJust></ide>"},
             {"1899"}},
        Caso{"ContingenciaSVCNaoTemDataNemJustificativa",
             [](TCTe& c, TCTeXmlWriter&) {
               // Date and reason are both filled below, yet for this kind of issue neither is
               // written and no alert is raised. Leftover values in the tree therefore do no harm
               // to the output.
               c.ide.tpEmis = dfe::teSVCSP;
               c.ide.dhCont = fixturas::Emissao();
               c.ide.xJust = "SEFAZ FORA DO AR";
             },
             {},
             {"<tpEmis>8</tpEmis>"},
             {"dhCont", "xJust"}},
        Caso{"TextoComMarcacaoEhEscapado",
             [](TCTe& c, TCTeXmlWriter&) {
               // Markup typed into a text has to arrive as text: the angle brackets and the
               // ampersand are escaped.
               c.compl_.xObs = "<b>A&B</b>";
               // Inside an attribute the double quote is escaped too, since it would otherwise end
               // the attribute early.
               c.compl_.ObsCont.New() = {"X\"Y<", "v"};
             },
             {},
             {"<xObs>&lt;b&gt;A&amp;B&lt;/b&gt;</xObs><ObsCont xCampo=\"X&quot;Y&lt;\"><xTexto>v</xTexto>"},
             {"<b>"}},
        Caso{"AssinaturaIncompletaNaoEhEscrita",
             [](TCTe& c, TCTeXmlWriter&) { c.signature.DigestValue = "abc="; },
             {},
             {},
             {"<Signature"}},
        Caso{"AssinaturaSempreDaOEsqueletoVazio",
             [](TCTe&, TCTeXmlWriter& w) { w.Opcoes().GerarTagAssinatura = dfe::taSempre; },
             {},
             {"</infCte><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">", "<DigestValue></DigestValue>"},
             {}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The older layouts, which the program no longer issues but can still write
// from a tree that says so.
class RegrasLayoutsAntigos : public ::testing::TestWithParam<Caso> {};

// Takes the same steps as the suite above under a separate name, so the cases for older layouts
// are listed and can be filtered on their own.
TEST_P(RegrasLayoutsAntigos, FormaDoLayout) {
  const Caso& caso = GetParam();
  TCTe cte;
  fixturas::Rodoviario(cte);
  TCTeXmlWriter w(cte);
  caso.mudar(cte, w);
  // The layout version is read from the tree during this call: the cases set it after the writer
  // already exists.
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  EXPECT_EQ(w.ListaDeAlertas(), caso.alertas);
  for (const auto& f : caso.contem) EXPECT_NE(xml.find(f), std::string::npos) << f << "\n" << xml;
  for (const auto& f : caso.naoContem) EXPECT_EQ(xml.find(f), std::string::npos) << f;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegrasLayoutsAntigos,
    ::testing::Values(
        Caso{"Identificacao200",
             [](TCTe& c, TCTeXmlWriter&) {
               // The number 2 selects the layout and is written as 2.00 on both the document and
               // the modal. The date of issue then carries no time zone offset.
               c.infCTe.versao = 2;
               // The prefix is allowed in the tree but removed on writing, so the element holds
               // the bare key.
               c.ide.refCTe = "CTe" + fixturas::Chave(57, 5);
             },
             {Alerta("#03", "dPrev", "Data prevista de entrega", "Nenhum valor informado")},
             {"<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><forPag>0</forPag><mod>57</mod>",
              "<dhEmi>2025-03-01T10:20:30</dhEmi>",
              "<verProc>FretixCTe 1.0</verProc><refCTE>" + fixturas::Chave(57, 5) + "</refCTE>",
              "<toma03><toma>0</toma></toma03>", "<infCte Id=\"CTe35250311222333000181570010000012341123456780\" "
              "versao=\"2.00\">", "<infModal versaoModal=\"2.00\">"},
             {"indIEToma", "infRespTec", "IEST"}},
        Caso{"Rodoviario200ComLotacao",
             [](TCTe& c, TCTeXmlWriter&) {
               c.infCTe.versao = 2;
               TRodo& r = c.infCTeNorm.rodo;
               // Filled in here so that the alert expected in the other road cases of this layout
               // does not arise.
               r.dPrev = TDateTime::Encode(2025, 3, 3);
               // This switch decides whether vehicles and drivers are written; the next case holds
               // the opposite.
               r.lota = ltSim;
               // Fields not set here, such as tpProp and tpRod, still appear with their first
               // codes, P and 00. The owner group is left out.
               auto& v = r.veic.New();
               v.RENAVAM = "123456789";
               v.placa = "ABC1234";
               v.tara = 8000;
               v.capKG = 20000;
               v.capM3 = 80;
               v.UF = "SP";
               r.lacRodo.New().nLacre = "LR-1";
               r.moto.New() = {"MOTORISTA UM", "11144477735"};
             },
             {},
             {"<rodo><RNTRC>12345678</RNTRC><dPrev>2025-03-03</dPrev><lota>1</lota><occ>",
              "</occ><veic><RENAVAM>123456789</RENAVAM><placa>ABC1234</placa><tara>8000</tara><capKG>20000</capKG>"
              "<capM3>80</capM3><tpProp>P</tpProp><tpVeic>0</tpVeic><tpRod>00</tpRod><tpCar>00</tpCar><UF>SP</UF>"
              "</veic><lacRodo><nLacre>LR-1</nLacre></lacRodo><moto><xNome>MOTORISTA UM</xNome>"
              "<CPF>11144477735</CPF></moto></rodo>"},
             {"<prop>"}},
        Caso{"Rodoviario200SemLotacaoDeixaVeiculosEMotoristas",
             [](TCTe& c, TCTeXmlWriter&) {
               // Vehicle and driver are filled while the full-load switch stays off. Both are left
               // out without an alert, but the seal is still written.
               c.infCTe.versao = 2;
               c.infCTeNorm.rodo.veic.New().placa = "ABC1234";
               c.infCTeNorm.rodo.moto.New().xNome = "MOTORISTA";
               c.infCTeNorm.rodo.lacRodo.New().nLacre = "LR-1";
             },
             {Alerta("#03", "dPrev", "Data prevista de entrega", "Nenhum valor informado")},
             {"<lota>0</lota>", "<lacRodo><nLacre>LR-1</nLacre></lacRodo></rodo>"},
             {"<veic>", "<moto>"}},
        Caso{"Substituto300SemReferenciaEscreveTomaICMSVazio",
             [](TCTe& c, TCTeXmlWriter&) {
               c.infCTe.versao = 3;
               c.ide.tpCTe = tcSubstituto;
               // Only the replaced key is given. This layout still wants a reference for the tax
               // taker, so an empty refCte is written inside tomaICMS and reported once.
               c.infCTeNorm.infCteSub.chCte = fixturas::Chave(57, 9);
             },
             {Alerta("#407", "refCte", "Chave do DFe", "Nenhum valor informado")},
             {"<infCteSub><chCte>" + fixturas::Chave(57, 9) + "</chCte><tomaICMS><refCte></refCte></tomaICMS>"
              "</infCteSub>"},
             {"indAlteraToma"}},
        Caso{"Substituto400IgnoraAsReferenciasAntigas",
             [](TCTe& c, TCTeXmlWriter&) {
               // The version is not touched, so the current layout applies.
               c.ide.tpCTe = tcSubstituto;
               c.infCTeNorm.infCteSub.chCte = fixturas::Chave(57, 9);
               // These two references belong to the older layout. Filled in a current document
               // they are ignored without an alert, and only the replaced key is written.
               c.infCTeNorm.infCteSub.refCteAnu = fixturas::Chave(57, 8);
               c.infCTeNorm.infCteSub.tomaICMS.refNFe = fixturas::Chave(55, 8);
             },
             {},
             {"<infCteSub><chCte>" + fixturas::Chave(57, 9) + "</chCte></infCteSub>"},
             {"tomaICMS", "refCteAnu"}},
        Caso{"Complemento300EAnulacao300",
             [](TCTe& c, TCTeXmlWriter&) {
               c.infCTe.versao = 3;
               c.ide.tpCTe = tcComplemento;
               // In this layout the single complement field is the one written, directly after the
               // taxes, and the group for normal documents disappears.
               c.infCteComp.chave = fixturas::Chave(57, 3);
               // The list form is ignored in this layout: its key must not appear anywhere in the
               // text.
               c.infCteComp10.New().chCTe = fixturas::Chave(57, 4);
             },
             {},
             {"</imp><infCteComp><chCTe>" + fixturas::Chave(57, 3) + "</chCTe></infCteComp><autXML>"},
             {fixturas::Chave(57, 4), "infCTeNorm"}},
        Caso{"Aereo200TarifaAntesDaNaturezaComCargaEspecial",
             [](TCTe& c, TCTeXmlWriter&) {
               // Layout 2.00 puts the tariff before the nature of the cargo, and the expected
               // fragment fixes that order.
               c.infCTe.versao = 2;
               c.ide.modal = dfe::mdAereo;
               // The middle value is empty and its element is left out, with no alert.
               c.infCTeNorm.aereo.tarifa = {"G", "", Moeda(10)};
               // In this layout the special handling code alone is enough to bring out the
               // natCarga group.
               c.infCTeNorm.aereo.natCarga.cIMP = "REF";
             },
             {},
             {"<aereo><tarifa><CL>G</CL><vTar>10.00</vTar></tarifa><natCarga><cIMP>REF</cIMP></natCarga></aereo>"},
             {}},
        Caso{"Aereo400SemDimensaoNemManuseioNaoTemNatureza",
             [](TCTe& c, TCTeXmlWriter&) {
               c.ide.modal = dfe::mdAereo;
               c.infCTeNorm.aereo.tarifa = {"G", "", Moeda(10)};
               // The same single code as in the previous case, but under the current layout it
               // does not open the group, so the value is not written at all.
               c.infCTeNorm.aereo.natCarga.cIMP = "REF";
               // Quantity and unit are flat fields in the tree but are nested in infTotAP when
               // written, with umLitros coded as 3.
               auto& p = c.infCTeNorm.aereo.peri.New();
               p.nONU = "1203";
               p.qTotEmb = "10";
               p.qTotProd = "200";
               p.uniAP = umLitros;
             },
             {},
             {"<aereo><tarifa><CL>G</CL><vTar>10.00</vTar></tarifa><peri><nONU>1203</nONU><qTotEmb>10</qTotEmb>"
              "<infTotAP><qTotProd>200</qTotProd><uniAP>3</uniAP></infTotAP></peri></aereo>"},
             {"natCarga"}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(EscritaCTe, ChaveIdEDigitosVoltamParaAArvore) {
  TCTe cte;
  fixturas::Rodoviario(cte);
  // Zero asks the writer to choose the code itself; the checks below follow the chosen value back
  // into the tree.
  cte.ide.cCT = 0;
  cte.rem.enderReme.cPais = 0;
  TCTeXmlWriter w(cte);
  ASSERT_TRUE(w.GerarXml());
  const std::string chave = w.ChaveCTe();
  // The position checks below need the full length, and a shorter key would make taking the
  // substring or the last character fail or mislead.
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_TRUE(dfe::ChaveAcessoValida(chave));
  EXPECT_EQ(cte.infCTe.Id, "CTe" + chave);
  EXPECT_NE(cte.ide.cCT, 0);
  // Characters 35 to 42 of the key hold the code in eight digits. Adding 100000000 and dropping
  // the leading 1 pads it: 1234 becomes 100001234 and then 00001234.
  EXPECT_EQ(chave.substr(35, 8), std::to_string(cte.ide.cCT + 100000000).substr(1));
  // The last character is the check digit; subtracting the character zero turns it into the number
  // kept in the tree.
  EXPECT_EQ(cte.ide.cDV, chave.back() - '0');
  // An address left without a country is Brazilian, and stays so in the tree.
  EXPECT_EQ(cte.rem.enderReme.cPais, 1058);
  EXPECT_EQ(w.ObterNomeArquivo(), chave + "-cte.xml");

  // A second run on the unchanged tree: same key, same text, same alerts.
  const std::string primeira = w.Document().Xml();
  // Taken as a copy, because the second run fills the writer's list again.
  const auto alertas = w.ListaDeAlertas();
  // The key stays the same because the code chosen by the first run is now in the tree and is no
  // longer zero. Equal alerts also mean that the list starts anew with each run and does not grow.
  ASSERT_TRUE(w.GerarXml());
  EXPECT_EQ(w.ChaveCTe(), chave);
  EXPECT_EQ(w.Document().Xml(), primeira);
  EXPECT_EQ(w.ListaDeAlertas(), alertas);
}

TEST(EscritaCTe, NomeDeArquivoTipoDeRateioEOpcoesIniciais) {
  TCTe cte;
  TCTeXmlWriter w(cte);
  // Before any document has been generated there is no key, so just the suffix remains.
  EXPECT_EQ(w.ObterNomeArquivo(), "-cte.xml");
  EXPECT_EQ(w.Opcoes().GerarTagAssinatura, dfe::taSomenteSeAssinada);
  EXPECT_TRUE(w.Opcoes().GerarTagIPIparaNaoTributado);
  EXPECT_FALSE(w.Opcoes().NormatizarMunicipios);
  EXPECT_TRUE(w.Opcoes().RetirarAcentos);
  const std::pair<TVersaoCTe, dfe::TZORoTipoCampo> tipos[] = {
      {ve200, dfe::tcDe2}, {ve300, dfe::tcDe2}, {ve400, dfe::tcDe3}};
  for (const auto& [versao, tipo] : tipos) {
    // The version is set directly on the same writer, without generating anything, so the answer
    // has to follow the current value: tcDe2 up to 3.00 and tcDe3 from 4.00.
    w.VersaoDF = versao;
    EXPECT_EQ(w.TipoCampoQtdRat(), tipo);
  }
}

TEST(EscritaCTe, ProtocoloComValoresVaziosEDataZero) {
  TCTe cte;
  fixturas::Rodoviario(cte);
  // The protocol data is what brings out the outer cteProc element and the protCTe group after the
  // document.
  cte.procCTe.nProt = "135250000000001";
  cte.procCTe.cStat = 100;
  cte.procCTe.tpAmb = dfe::taHomologacao;
  cte.procCTe.Id = "ID135250000000001";
  TCTeXmlWriter w(cte);
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  // A reverse search limited to position 0 succeeds only if the text begins with this fragment, so
  // nothing may come before the root element.
  EXPECT_EQ(xml.rfind("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte ",
                      0),
            0u)
      << xml.substr(0, 200);
  // Within the protocol, empty texts keep their empty elements. The unset receipt date is written
  // as the zero date, 1899-12-30, unlike the contingency date, which is left blank.
  EXPECT_NE(xml.find("</CTe><protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic></verAplic><chCTe></chCTe>"
                     "<dhRecbto>1899-12-30T00:00:00-03:00</dhRecbto><nProt>135250000000001</nProt><digVal></digVal>"
                     "<cStat>100</cStat><xMotivo></xMotivo></infProt></protCTe></cteProc>"),
            std::string::npos)
      << xml;
}

TEST(EscritaCTe, OSDeTransporteDeValoresSemModalEComCancelamentoReferido) {
  TCTe cte;
  fixturas::RodoviarioOS(cte);
  // For the transport of valuables the modal group is dropped, although the fixture is a road
  // document.
  cte.ide.tpServ = tsTranspValores;
  // The key comes with its prefix and is written without it, directly after the insurance group.
  cte.infCTeNorm.refCTeCanc = "CTe" + fixturas::Chave(67, 77);
  TCTeXmlWriter w(cte);
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  EXPECT_EQ(xml.find("<infModal"), std::string::npos);
  EXPECT_NE(xml.find("</seg><refCTeCanc>" + fixturas::Chave(67, 77) + "</refCTeCanc></infCTeNorm>"), std::string::npos);
  // No passenger transport: the withheld INSS is optional and the group goes
  // with its only value.
  EXPECT_NE(xml.find("<infTribFed><vINSS>15.00</vINSS></infTribFed>"), std::string::npos);
  // The charter group is absent as well, so nothing specific to passenger trips is left in the
  // text.
  EXPECT_EQ(xml.find("infFretamento"), std::string::npos);
}

}  // namespace
}  // namespace cte
