/*
 * Checks XML written and read as plain text. The generator appends tags and fields to one string
 * and collects alerts beside it, so bad content is still written and the tests compare both
 * outputs. The signature block is built through a generator of its own, and the reader cuts a
 * group out of a string and converts the fields found in it. Order matters on both sides: an
 * opened group has to be closed for the indentation level to come back to zero, and field reads
 * work on whatever the last extraction, restore or assignment left in Grupo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "XmlLint.h"
#include "dfe/base/EZORoException.h"
#include "dfe/xml/TGerador.h"
#include "dfe/xml/TLeitor.h"
#include "dfe/xml/TSignatureTexto.h"

using namespace dfe;

namespace {

// Joins the alerts with a bar, so that one comparison checks their number, order and text; an
// empty list gives an empty string.
std::string Alertas(const std::vector<std::string>& l) {
  std::string r;
  for (const auto& s : l) r += (r.empty() ? "" : "|") + s;
  return r;
}

// Month, minute and second have one digit, so the expected texts show the zero padding, as in
// 20240510140307.
const vx::TDateTime kDia = vx::TDateTime::Encode(2024, 5, 10, 14, 3, 7);

}  // namespace

TEST(TGerador, FieldsAsTextWithTheirAlerts) {
  struct Caso {
    const char* nome;
    TZORoTipoCampo tipo;
    // With oc at 0 an empty field leaves no tag at all. With oc at 1 the tag is written even when
    // empty, and the alert about a missing value comes when min is 1.
    int min, max, oc;
    // 1.25 is stored exactly in binary and lies halfway between 1.2 and 1.3, so the expected "1.3"
    // shows that this tie is rounded up.
    TValorCampo valor;
    // Quotes are escaped in element text too, a line break is dropped without leaving a blank, and
    // a double blank shrinks to one. For tcInt the minimum length is reached by leading zeros: 7
    // with a minimum of 3 gives "007".
    const char* xml;
    const char* alertas;
    // Chooses between "<t/>" and "<t></t>" for an empty field.
    bool resumido = true;
    // Blanks around the attribute text are trimmed, so exactly one blank separates it from the tag
    // name.
    const char* atributo = "";
  } casos[] = {
      {"empty mandatory short form", tcStr, 1, 10, 1, "", "<t/>", "Nenhum valor informado"},
      {"empty mandatory long form", tcStr, 1, 10, 1, "", "<t></t>", "Nenhum valor informado", false},
      {"empty with attribute", tcStr, 0, 10, 1, "", "<t a=\"1\"/>", "", true, "a=\"1\""},
      {"value with attribute", tcStr, 0, 10, 1, "x", "<t a=\"1\">x</t>", "", true, " a=\"1\" "},
      {"optional empty", tcStr, 0, 10, 0, "", "", ""},
      {"escaped and line break dropped", tcStr, 1, 60, 1, "A & B\r\n<C> \"d\" 'e'",
       "<t>A &amp; B&lt;C&gt; &quot;d&quot; &#39;e&#39;</t>", ""},
      {"accents removed", tcStr, 1, 60, 1, "Ação  São", "<t>Acao Sao</t>", ""},
      {"one char under min 2", tcStr, 2, 10, 1, "A", "<t>A</t>", "Tamanho menor que o mínimo permitido [A]"},
      {"too long", tcStr, 1, 2, 1, "ABC", "<t>ABC</t>", "Tamanho maior que o máximo permitido [ABC]"},
      {"de1", tcDe1, 1, 10, 1, 1.25, "<t>1.3</t>", ""},
      {"de2", tcDe2, 1, 10, 1, 1.5, "<t>1.50</t>", ""},
      {"de7 has no rendering", tcDe7, 0, 10, 1, 1.5, "<t></t>", ""},
      {"dathorcfe", tcDatHorCFe, 14, 14, 1, kDia, "<t>20240510140307</t>", ""},
      {"dathor", tcDatHor, 19, 19, 1, kDia, "<t>2024-05-10T14:03:07</t>", ""},
      {"bool has no rendering", tcBool, 0, 5, 1, true, "<t></t>", ""},
      {"boolstr", tcBoolStr, 0, 5, 1, true, "<t>true</t>", ""},
      {"esp invalid", tcEsp, 1, 15, 1, "12-3", "<t>12-3</t>", "Conteúdo inválido"},
      {"int filled", tcInt, 3, 3, 1, 7, "<t>007</t>", ""},
  };
  for (const auto& c : casos) {
    // A new generator for each row, because text and alerts pile up over the calls.
    TGerador g;
    g.Opcoes.FormatoAlerta = "%MSG%";
    g.Opcoes.TagVaziaNoFormatoResumido = c.resumido;
    g.wCampo(c.tipo, "X01", "t", c.min, c.max, c.oc, c.valor, "D", true, c.atributo);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.nome;
    EXPECT_EQ(Alertas(g.ListaDeAlertas), c.alertas) << c.nome;
    // A row that expects no tag has an empty text, which is not a document and could not pass the
    // syntax check.
    if (*c.xml) {
      EXPECT_TRUE(XmllintAceita(c.xml)) << c.nome;
    }
  }
}

TEST(TGerador, GroupsIndentationPrefixAndTagPath) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.Opcoes.FormatoAlerta = "%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%";
  // The argument may carry attributes after the tag name. The closing call names the tag alone,
  // while the path in the alerts shows the attributes as well.
  g.wGrupo("inutCTe versao=\"4.00\"", "dp01");
  g.wGrupo("infInut", "dp03");
  EXPECT_EQ(g.IDNivel, "DP03");
  g.wCampo(tcStr, "DP07", "xServ", 1, 10, 1, "INUTILIZAR");
  // "curta" has five characters where at least fifteen are asked for: the field is still written,
  // and the alert quotes the value.
  g.wCampo(tcStr, "DP08", "xJust", 15, 255, 1, "curta", " Justificativa ");
  g.wGrupo("/infInut");
  g.wGrupo("/inutCTe");
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<inutCTe versao=\"4.00\">\r\n"
            "   <infInut>\r\n"
            "      <xServ>INUTILIZAR</xServ>\r\n"
            "      <xJust>curta</xJust>\r\n"
            "   </infInut>\r\n"
            "</inutCTe>\r\n");
  // Two groups were opened and two closed; a level other than zero would shift the indentation of
  // whatever follows.
  EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
  EXPECT_EQ(g.IDNivel, "");
  ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
  // The path lists the groups that were open when the field was written, outermost first, and the
  // description has lost its outer blanks.
  EXPECT_EQ(g.ListaDeAlertas[0],
            "<inutCTe versao=\"4.00\"><infInut>|DP08|xJust|Justificativa|Tamanho menor que o mínimo permitido [curta]");

  TGerador p;
  p.Prefixo = "ns2:";
  p.wGrupo("a");
  p.wCampo(tcInt, "", "n", 1, 3, 1, 5);
  p.wGrupo("/a");
  EXPECT_EQ(p.ArquivoFormatoXML, "<ns2:a><ns2:n>5</ns2:n></ns2:a>");
  // wTexto appends its argument as it stands: neither the prefix nor any escaping is applied to
  // the comment.
  p.wTexto("<!--x-->");
  EXPECT_EQ(p.ArquivoFormatoXML, "<ns2:a><ns2:n>5</ns2:n></ns2:a><!--x-->");
}

TEST(TGerador, PartyDocumentsAsText) {
  struct Caso {
    const char* nome;
    std::function<void(TGerador&)> f;
    // The tag follows from the digits left after punctuation and letters are dropped: 11 give CPF,
    // 14 give CNPJ, and 12 are written as CNPJ with two alerts. With 1600 as the last argument the
    // tag stays empty and raises no alert, even for a full number.
    const char* xml;
    const char* alertas;
  } casos[] = {
      {"cpf with punctuation", [](TGerador& g) { g.wCampoCNPJCPF("A", "B", "123.456.789-09"); }, "<CPF>12345678909</CPF>",
       ""},
      {"cnpj letters dropped", [](TGerador& g) { g.wCampoCNPJCPF("A", "B", "11.222.333/0001-81x"); },
       "<CNPJ>11222333000181</CNPJ>", ""},
      {"twelve digits unfilled", [](TGerador& g) { g.wCampoCNPJCPF("A", "B", "123456789012", true, false); },
       "<CNPJ>123456789012</CNPJ>", "CNPJ: Conteúdo inválido|CNPJ/CPF: Conteúdo inválido"},
      {"cnpj brazil", [](TGerador& g) { g.wCampoCNPJ("C", "11.222.333/0001-81", 1058); },
       "<CNPJ>11222333000181</CNPJ>", ""},
      {"cnpj abroad", [](TGerador& g) { g.wCampoCNPJ("C", "11222333000181", 1600); }, "<CNPJ/>", ""},
      {"cnpj empty brazil", [](TGerador& g) { g.wCampoCNPJ("C", "", 1058, false); }, "",
       "CNPJ(MF): Conteúdo inválido|CNPJ(MF): Conteúdo inválido"},
      {"cpf invalid", [](TGerador& g) { g.wCampoCPF("C", "123.456.789-00", 1058); }, "<CPF>12345678900</CPF>",
       "CPF: Conteúdo inválido"},
      {"cpf abroad", [](TGerador& g) { g.wCampoCPF("C", "1", 1600); }, "<CPF/>", ""},
  };
  for (const auto& c : casos) {
    TGerador g;
    // The description in front tells apart alerts with the same message, such as the CNPJ and
    // CNPJ/CPF ones raised by a single call.
    g.Opcoes.FormatoAlerta = "%DESCRICAO%: %MSG%";
    g.Opcoes.RetirarAcentos = false;  // it would turn the vertical tab into a blank
    c.f(g);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.nome;
    EXPECT_EQ(Alertas(g.ListaDeAlertas), c.alertas) << c.nome;
  }
}

TEST(TGerador, ValidationOnlyAndSavingToAFile) {
  TGerador g;
  g.Opcoes.SomenteValidar = true;
  g.wCampo(tcStr, "", "t", 1, 5, 1, "");
  // Validation alone leaves the text empty but still collects the alert.
  EXPECT_EQ(g.ArquivoFormatoXML, "");
  EXPECT_EQ(g.ListaDeAlertas.size(), 1u);

  const auto dir = std::filesystem::path(FX_TEST_TMP) / "dfe_xml";
  std::filesystem::create_directories(dir);
  TGerador s;
  s.wGrupo("a");
  s.wGrupo("/a");
  ASSERT_TRUE(s.SalvarArquivo((dir / "gerador.xml").string()));
  // Binary mode keeps the platform from translating the line break that is compared below.
  std::ifstream in(dir / "gerador.xml", std::ios::binary);
  std::stringstream lido;
  lido << in.rdbuf();
  // The saved file ends with a line break although the unindented text itself has none.
  EXPECT_EQ(lido.str(), "<a></a>\r\n");
  // A missing directory is not created by the call, and the failure comes as an exception, not as
  // a false result.
  EXPECT_THROW(s.SalvarArquivo((dir / "no" / "dir" / "x.xml").string()), EZORoException);
}

TEST(TSignatureTexto, EmptyBlockIsCompleteAndBalanced) {
  zcn::TSignature s;
  EXPECT_TRUE(s.GerarXML());
  // Nothing was set, yet the elements are all there: those that carry just an algorithm close
  // themselves, while the empty values keep an opening and a closing tag.
  const std::string esperado =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
      "<Reference URI=\"\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference>"
      "</SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate>"
      "</X509Data></KeyInfo></Signature>";
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, esperado);
  EXPECT_TRUE(XmllintAceita(esperado));

  // Indented, every self-closed tag is taken back: the block ends where it began.
  zcn::TSignature i;
  i.URI = "#ID1";
  i.DigestValue = "ZGln";
  i.Gerador.Opcoes.IdentarXML = true;
  EXPECT_TRUE(i.GerarXML());
  EXPECT_EQ(i.Gerador.Opcoes.NivelIdentacao, 0);
  const std::string& t = i.Gerador.ArquivoFormatoXML;
  // "</Signature>" has 12 characters and the line break 2, which makes the 14 taken from the end.
  EXPECT_EQ(t.substr(t.size() - 14), "</Signature>\r\n");
  // Reference lies two levels deep, inside Signature and SignedInfo, and three blanks a level give
  // six.
  EXPECT_NE(t.find("\r\n      <Reference URI=\"#ID1\">\r\n"), std::string::npos);
  EXPECT_TRUE(XmllintAceita(t));

  zcn::TSignature c;
  c.Assign(i);
  EXPECT_EQ(c.URI, "#ID1");
  EXPECT_EQ(c.DigestValue, "ZGln");
  c.Clear();
  EXPECT_EQ(c.URI, "");
}

TEST(TLeitor, GroupsByTagAndItem) {
  TLeitor l;
  // A line break follows the first det and two blanks follow the second; neither may end up in an
  // extracted group.
  l.Arquivo = "<r><det nItem=\"1\"><v>1</v></det>\r\n<det nItem=\"2\"><v>2</v></det>  \r\n<x>9</x></r>";
  EXPECT_EQ(l.rExtrai(1, "det", "", 2), "<det nItem=\"2\"><v>2</v></det>");
  EXPECT_EQ(l.Grupo, "<det nItem=\"2\"><v>2</v></det>");
  EXPECT_EQ(l.rCampo(tcInt, "v"), TValorCampo(2));
  EXPECT_EQ(l.rAtributo("nItem"), "2");
  // A failed extraction also empties Grupo, so field reads that follow it find nothing instead of
  // values from the previous group.
  EXPECT_EQ(l.rExtrai(1, "det", "", 3), "");
  EXPECT_EQ(l.Grupo, "");
  EXPECT_EQ(l.rExtrai(1, "nada"), "");
  EXPECT_EQ(l.Grupo, "");
  EXPECT_EQ(l.rExtrai(1, "r"), l.Arquivo);
  EXPECT_EQ(l.rExtrai(11, "det"), "");
  // Without an item number the first det is taken; the items asked for in earlier calls have no
  // effect.
  EXPECT_EQ(l.rExtrai(2, "det"), "<det nItem=\"1\"><v>1</v></det>");

  l.GroupStore();
  l.Grupo = "outro";
  // With false the stored group is put back but stays stored, which is why the next restore can
  // return it again.
  l.GroupRestore(false);
  EXPECT_EQ(l.Grupo, "<det nItem=\"1\"><v>1</v></det>");
  l.Grupo = "outro";
  l.GroupRestore();
  EXPECT_EQ(l.Grupo, "<det nItem=\"1\"><v>1</v></det>");
  // The store is empty by now, so the restore falls back to the whole of Arquivo.
  l.GroupRestore();
  EXPECT_EQ(l.Grupo, l.Arquivo);

  EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5);
  EXPECT_EQ(TLeitor::PosLast("z", "xab"), 0);
}

TEST(TLeitor, FieldsAndAttributes) {
  TLeitor l;
  l.Grupo =
      "<retInutCTe versao='4.00'><infInut Id=\"ID35\"><tpAmb>2</tpAmb><xMotivo>A &amp;lt; B &#231;</xMotivo>"
      "<nProt attr=\"1\">135</nProt><dhRecbto>2024-05-10T14:03:07-03:00</dhRecbto><dBr>10/05/2024 14:03:07</dBr>"
      "<dAntigo>1899-12-29T12:00:00</dAntigo>"
      "<cStat>-15</cStat><nCT>1.5</nCT><vX>1,50</vX><hora>14:03:07</hora><ok>true</ok><CPF>12345678909</CPF>"
      "<enderEmit><xNome>depois</xNome></enderEmit></infInut></retInutCTe>";
  // Entities are decoded once: "&amp;lt;" becomes "&lt;". A second pass would turn it into "<" and
  // change the content.
  EXPECT_EQ(l.rCampo(tcStr, "xMotivo"), TValorCampo("A &lt; B ç"));
  EXPECT_EQ(l.rCampo(tcStr, "XMOTIVO"), TValorCampo("A &lt; B ç"));
  EXPECT_EQ(l.rCampo(tcStr, "nProt"), TValorCampo("135"));
  // The third argument is a tag that ends the search: xNome stands after the opening of enderEmit,
  // so it is not found.
  EXPECT_EQ(l.rCampo(tcStr, "xNome", "enderEmit"), TValorCampo(""));
  EXPECT_EQ(l.rCampo(tcStr, "nada"), TValorCampo(""));
  EXPECT_EQ(l.rCampo(tcInt, "tpAmb"), TValorCampo(2));
  EXPECT_EQ(l.rCampo(tcInt, "cStat"), TValorCampo(-15));
  EXPECT_EQ(l.rCampo(tcInt, "nCT"), TValorCampo(0));
  // The value 1.5 is no integer, so it reads as 0 with an alert. The list holds this alert alone,
  // which also shows that the missing tags read before raised none.
  EXPECT_EQ(Alertas(l.ListaDeAlertas), "nCT: Conteúdo inválido [1.5]");
  EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, "vX").AsDouble(), 1.5);
  const double esperado = vx::TDateTime::Encode(2024, 5, 10, 14, 3, 7).value;
  // The offset -03:00 is not applied: the result is the clock time as written. The tolerance of
  // 1e-8 days is less than a millisecond.
  EXPECT_NEAR(l.rCampo(tcDatHor, "dhRecbto").AsDateTime().value, esperado, 1e-8);
  EXPECT_NEAR(l.rCampo(tcDatHor, "dBr").AsDateTime().value, esperado, 1e-8);
  EXPECT_NEAR(l.rCampo(tcDatHor, "dAntigo").AsDateTime().value, vx::TDateTime::Encode(1899, 12, 29, 12).value, 1e-8);
  EXPECT_NEAR(l.rCampo(tcHor, "hora").AsDateTime().value, vx::TDayCount::EncodeTime(14, 3, 7), 1e-8);
  EXPECT_EQ(l.rCampo(tcDat, "nada").AsDateTime().value, 0.0);
  EXPECT_EQ(l.rCampoCNPJCPF(), "12345678909");
  try {
    (void)l.rCampo(tcBool, "ok");
    // Reached only if no exception came; without it a tcBool read that succeeds would pass
    // unnoticed.
    ADD_FAILURE() << "tcBool must be refused";
  } catch (const EZORoException& e) {
    EXPECT_STREQ(e.what(), "Tag <OK> com conteúdo inválido. true");
  }

  EXPECT_EQ(l.rAtributo("versao"), "4.00");
  EXPECT_EQ(l.rAtributo("Id", "infInut"), "ID35");
  // The name may be given with its equals sign, and nProt is found although it is not the first
  // tag of the group.
  EXPECT_EQ(l.rAtributo("attr="), "1");
  EXPECT_EQ(l.rAtributo("ausente"), "");
  EXPECT_EQ(l.rAtributo(" "), "");
  l.Grupo = "<a x=\"&amp;lt;\" y=\"sem fim>";
  EXPECT_EQ(l.rAtributo("x"), "&lt;");
  // The value of y has no closing quote, so the result is empty rather than the rest of the text.
  EXPECT_EQ(l.rAtributo("y"), "");
}

TEST(TGerador, CharactersXmlDoesNotAllowAreDroppedWithAnAlert) {
  for (bool parse : {true, false}) {
    TGerador g;
    g.Opcoes.FormatoAlerta = "%DESCRICAO%: %MSG%";
    g.Opcoes.RetirarAcentos = false;  // it would turn the vertical tab into a blank
    g.wGrupo("r");
    // Backspace, vertical tab, form feed and U+FFFF are four characters to drop, but the field
    // raises one alert, not four. The removal happens with parse on and off.
    g.wCampo(tcStr, "X01", "t", 0, 60, 1, std::string("Rua\b A\v\f\xEF\xBF\xBF"), "Campo", parse);
    g.wCampo(tcStr, "X02", "u", 0, 60, 1, std::string("limpo"), "Outro", parse);
    g.wGrupo("/r");
    EXPECT_EQ(g.ArquivoFormatoXML, "<r><t>Rua A</t><u>limpo</u></r>") << parse;
    EXPECT_EQ(Alertas(g.ListaDeAlertas), "Campo: Caracteres não permitidos em XML foram removidos") << parse;
    EXPECT_TRUE(XmllintAceita(g.ArquivoFormatoXML));
  }
}
