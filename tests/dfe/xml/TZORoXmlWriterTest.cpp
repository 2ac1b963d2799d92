/*
 * Checks how one field value becomes an XML element and which alerts it leaves behind. A test
 * builds a writer, calls one of its GerarNo functions, and hands the returned node to Texto, which
 * serialises it through the writer's own document. Bad content is mostly reported as an alert
 * while the element is still written, so the element text and the alert list are compared side by
 * side. Alerts pile up in the writer from call to call, which is why the table-driven tests create
 * a new writer for each row.
 */
#include <gtest/gtest.h>

#include <optional>

#include "XmlLint.h"
#include "dfe/util/EConvertError.h"
#include "dfe/xml/TSignature.h"
#include "dfe/xml/TZORoXmlWriter.h"

using namespace dfe;

namespace {

// Gives the tests a concrete writer. GerarXml is a stub because the tests call the node builders
// directly and do not generate a whole document.
class WriterDeTeste : public TZORoXmlWriter {
 public:
  bool GerarXml() override { return true; }

 protected:
  // Swaps the default alert template for a short one, so an expected alert reads "Campo: Nenhum
  // valor informado", without id or tag name. A test that needs the default template has to
  // override this again.
  std::unique_ptr<TZORoXmlWriterOptions> CriarOpcoes() override {
    auto o = std::make_unique<TZORoXmlWriterOptions>();
    o->FormatoAlerta = "%DESCRICAO%: %MSG%";
    return o;
  }
};

// The element as the writer's document serialises it (no declaration, no
// short empty form); "-" for no element.
std::string Texto(TZORoXmlWriter& w, std::unique_ptr<TZORoXmlNode> no) {
  // An element's text starts with "<", so "-" cannot be mistaken for one.
  if (!no) return "-";
  // The document takes ownership of the node here. Clearing it after the text is copied out lets
  // the same writer be passed in again.
  w.Document().SetRoot(std::move(no));
  std::string s = w.Document().Xml();
  w.Document().Clear();
  // Drops one final line break, so the expected strings can end at the closing tag.
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// Joins the alerts in the order they were raised, as in "a|b". An empty list gives "", which is
// how the tables say that no alert is expected.
std::string Alertas(const TZORoXmlWriter& w) {
  std::string r;
  for (const auto& l : w.ListaDeAlertas()) r += (r.empty() ? "" : "|") + l;
  return r;
}

// Day, month and time parts all differ, so swapped parts show up. The one-digit month, minute and
// second also show whether zeros are filled in: 14:03:07, not 14:3:7.
const vx::TDateTime kDia = vx::TDateTime::Encode(2024, 5, 10, 14, 3, 7);

// Rows are filled by position. The last two members have defaults, so most rows stop at the
// alerts; a row that sets suprimir must also give parse before it.
struct Caso {
  const char* nome;
  TZORoTipoCampo tipo;
  int min, max, oc;
  TValorCampo valor;
  const char* xml;
  const char* alertas;
  bool parse = true;
  bool suprimir = false;
};

}  // namespace

// With oc 0 an empty text, zero number or zero date yields no element; with oc 1 it is written,
// and a missing text or date also raises an alert. A false boolean counts as a value and is
// written even when optional. A negative oc yields no element whatever the value.
TEST(TZORoXmlWriter, EveryFieldTypeRendersItsTextEmptinessAndAlerts) {
  // For decimals the limits count digits and leave out the separator. 1.5 with minimum 5 becomes
  // 1.50, its digits 150 are filled to 00150, and the result is 001.50. Likewise 12345678901.25
  // has 14 characters but 13 digits, so it fits a maximum of 13. A text one character long raises
  // no alert under a minimum of 2, while "AB" under a minimum of 3 does.
  const Caso casos[] = {
      {"str trimmed", tcStr, 1, 60, 1, "  Texto  ", "<t>Texto</t>", ""},
      {"str mandatory empty", tcStr, 1, 60, 1, "", "<t></t>", "Campo: Nenhum valor informado"},
      {"str optional empty", tcStr, 0, 60, 0, "", "-", ""},
      {"str one char under min 2", tcStr, 2, 60, 1, "A", "<t>A</t>", ""},
      {"str two chars under min 3", tcStr, 3, 60, 1, "AB", "<t>AB</t>",
       "Campo: Tamanho menor que o mínimo permitido [AB]"},
      {"str too long", tcStr, 1, 3, 1, "ABCD", "<t>ABCD</t>", "Campo: Tamanho maior que o máximo permitido [ABCD]"},
      {"str counts characters", tcStr, 1, 4, 1, "Ação", "<t>Acao</t>", ""},
      {"str prepared", tcStr, 1, 60, 1, "Frete  São\r\nPaulo & cia", "<t>Frete Sao;Paulo &amp; cia</t>", ""},
      {"str not prepared", tcStr, 1, 60, 1, "Ação  x", "<t>Ação  x</t>", "", false},
      {"str cdata", tcStr, 1, 200, 1, "<![CDATA[http://x/?a=1&b=2]]>", "<t><![CDATA[http://x/?a=1&b=2]]></t>", "",
       false},
      {"int filled to min", tcInt, 3, 3, 1, 7, "<t>007</t>", ""},
      {"int zero optional", tcInt, 1, 3, 0, 0, "-", ""},
      {"int zero mandatory", tcInt, 1, 3, 1, 0, "<t>0</t>", ""},
      {"int from text", tcInt, 1, 9, 1, " 42 ", "<t>42</t>", ""},
      {"int not a number", tcInt, 1, 9, 1, "abc", "<t>0</t>", ""},
      {"int beyond 32 bits", tcInt, 1, 12, 1, std::int64_t{5000000000}, "<t>0</t>", ""},
      {"int too long", tcInt, 1, 2, 1, 12345, "<t>12345</t>", "Campo: Tamanho maior que o máximo permitido [12345]"},
      {"int64", tcInt64, 1, 15, 1, std::int64_t{123456789012}, "<t>123456789012</t>", ""},
      {"dat", tcDat, 10, 10, 1, kDia, "<t>2024-05-10</t>", ""},
      {"dathor", tcDatHor, 19, 19, 1, kDia, "<t>2024-05-10T14:03:07</t>", ""},
      {"datvcto", tcDatVcto, 10, 10, 1, kDia, "<t>10/05/2024</t>", ""},
      {"datcfe", tcDatCFe, 8, 8, 1, kDia, "<t>20240510</t>", ""},
      {"hor", tcHor, 8, 8, 1, kDia, "<t>14:03:07</t>", ""},
      {"horcfe", tcHorCFe, 6, 6, 1, kDia, "<t>140307</t>", ""},
      {"dat zero optional", tcDat, 10, 10, 0, vx::TDateTime(), "-", ""},
      {"dat zero mandatory", tcDat, 10, 10, 1, vx::TDateTime(), "<t></t>", "Campo: Nenhum valor informado"},
      {"dathor zero mandatory", tcDatHor, 19, 19, 1, vx::TDateTime(), "<t></t>", "Campo: Nenhum valor informado"},
      {"esp digits", tcEsp, 1, 5, 1, "123", "<t>123</t>", ""},
      {"esp not digits", tcEsp, 1, 5, 1, "12a", "<t>12a</t>", "Campo: Conteúdo inválido"},
      {"esp empty", tcEsp, 1, 5, 1, "", "<t></t>", "Campo: Conteúdo inválido|Campo: Nenhum valor informado"},
      {"de2 zero optional", tcDe2, 1, 15, 0, 0.0, "-", ""},
      {"de2 zero mandatory", tcDe2, 1, 15, 1, 0.0, "<t>0.00</t>", ""},
      {"de2 zero suppressed", tcDe2, 1, 15, 1, 0.0, "<t>0</t>", "", true, true},
      {"de2 14 chars in max 13", tcDe2, 1, 13, 1, 12345678901.25, "<t>12345678901.25</t>", ""},
      {"de2 15 chars in max 13", tcDe2, 1, 13, 1, 123456789012.25, "<t>123456789012.25</t>",
       "Campo: Tamanho maior que o máximo permitido [123456789012.25]"},
      {"de2 rounds", tcDe2, 1, 15, 1, 2.675, "<t>2.68</t>", ""},
      {"de2 money", tcDe2, 1, 15, 1, vx::Currency::FromRaw(123400), "<t>12.34</t>", ""},
      {"de2 text", tcDe2, 1, 15, 1, "3,5", "<t>3.50</t>", ""},
      {"de2 filled to min", tcDe2, 5, 15, 1, 1.5, "<t>001.50</t>", ""},
      {"de2 suppressed integral", tcDe2, 1, 15, 1, 15.0, "<t>15</t>", "", true, true},
      {"de2 suppressed fraction", tcDe2, 1, 15, 1, 15.5, "<t>15.50</t>", "", true, true},
      {"de2 not a number", tcDe2, 1, 15, 1, "abc", "<t>0.00</t>", ""},
      {"de4 not a number", tcDe4, 1, 15, 1, "abc", "<t>0.00</t>", ""},
      {"de3", tcDe3, 1, 15, 1, 1.5, "<t>1.500</t>", ""},
      {"de4", tcDe4, 1, 15, 1, 1.5, "<t>1.5000</t>", ""},
      {"de5", tcDe5, 1, 15, 1, 1.5, "<t>1.50000</t>", ""},
      {"de6", tcDe6, 1, 15, 1, 1.5, "<t>1.500000</t>", ""},
      {"de7", tcDe7, 1, 15, 1, 1.5, "<t>1.5000000</t>", ""},
      {"de8", tcDe8, 1, 15, 1, 1.5, "<t>1.50000000</t>", ""},
      {"de10", tcDe10, 1, 15, 1, 1.5, "<t>1.5000000000</t>", ""},
      {"de2 negative", tcDe2, 1, 15, 1, -0.5, "<t>-0.50</t>", ""},
      {"bool true", tcBool, 1, 5, 1, true, "<t>true</t>", ""},
      {"bool false optional still written", tcBool, 1, 5, 0, false, "<t>false</t>", ""},
      {"strorig keeps blanks", tcStrOrig, 1, 10, 1, "  a  ", "<t>  a  </t>", "", false},
      {"numstr filled", tcNumStr, 5, 5, 1, "12", "<t>00012</t>", ""},
      {"numstr empty optional", tcNumStr, 5, 5, 0, "", "-", ""},
      {"de1 has no rendering", tcDe1, 0, 5, 1, 1.5, "<t></t>", ""},
      {"dathorcfe has no rendering", tcDatHorCFe, 0, 14, 0, kDia, "<t></t>", ""},
      {"datusa has no rendering", tcDatUSA, 0, 10, 1, kDia, "<t></t>", ""},
      {"boolstr has no rendering", tcBoolStr, 0, 5, 1, true, "<t></t>", ""},
      {"datbol has no rendering", tcDatBol, 0, 8, 1, kDia, "<t></t>", ""},
      {"negative occurrence", tcEsp, 1, 5, -1, "x", "-", ""},
  };
  for (const auto& c : casos) {
    // Alerts left by an earlier row would otherwise end up in this row's comparison.
    WriterDeTeste w;
    w.Opcoes().SuprimirDecimais = c.suprimir;
    // The description is passed with blanks around it, yet the expected alerts begin with
    // "Campo:", so this also checks that it is trimmed.
    const std::string xml = Texto(w, w.GerarNoCampo(c.tipo, "ID1", "t", c.min, c.max, c.oc, c.valor, " Campo ", c.parse));
    EXPECT_EQ(xml, c.xml) << c.nome;
    EXPECT_EQ(Alertas(w), c.alertas) << c.nome;
    // The "-" marker is not XML and would be refused by the check.
    if (xml != "-") {
      EXPECT_TRUE(XmllintAceita(xml)) << c.nome;
    }
  }
}

// The length check reports but does not cut: 1200 characters against a maximum of 1000 are written
// in full, and the alert quotes the whole value too.
TEST(TZORoXmlWriter, QrCodeTooLongIsWrittenWholeWithTheAlert) {
  WriterDeTeste w;
  const std::string qr(1200, 'q');
  const std::string xml = Texto(w, w.GerarNoCampo(tcStr, "ZX02", "qrCodCTe", 50, 1000, 1, qr,
                                                  "Texto com o QR-Code impresso no DACTE", false));
  EXPECT_EQ(xml, "<qrCodCTe>" + qr + "</qrCodCTe>");
  ASSERT_EQ(w.ListaDeAlertas().size(), 1u);
  EXPECT_EQ(w.ListaDeAlertas()[0],
            "Texto com o QR-Code impresso no DACTE: Tamanho maior que o máximo permitido [" + qr + "]");
}

TEST(TZORoXmlWriter, DefaultAlertTemplateLeavesTagLevelAlone) {
  // Goes back to the plain options object, undoing the short template of the base test class.
  struct W : WriterDeTeste {
    std::unique_ptr<TZORoXmlWriterOptions> CriarOpcoes() override { return std::make_unique<TZORoXmlWriterOptions>(); }
  } w;
  (void)w.GerarNoCampo(tcStr, " B01 ", " xNome ", 2, 60, 1, "", " Nome ");
  // The empty text is also below the minimum of 2, but a missing value gives one alert, not a
  // second one about length. Id, tag and description appear without the blanks they were passed
  // with.
  ASSERT_EQ(w.ListaDeAlertas().size(), 1u);
  EXPECT_EQ(w.ListaDeAlertas()[0], "TAG:%TAGNIVEL% ID:B01/xNome(Nome) - Nenhum valor informado.");
  // A message made of blanks adds nothing, so the count stays at 1.
  w.wAlerta("X", "Y", "Z", "   ");
  EXPECT_EQ(w.ListaDeAlertas().size(), 1u);
}

// One writer serves all steps, and a changed setting stays in force for the calls that follow.
// Settings are therefore put back before the next step.
TEST(TZORoXmlWriter, OptionsDecimalCharValidationOnlyPrefixAndAttribute) {
  WriterDeTeste w;
  EXPECT_EQ(w.Opcoes().QuebraLinha, ";");
  w.Opcoes().DecimalChar = ',';
  EXPECT_EQ(Texto(w, w.GerarNoCampo(tcDe2, "", "v", 1, 15, 1, 1.5)), "<v>1,50</v>");
  w.Opcoes().DecimalChar = '.';

  w.PrefixoPadrao = "ns2";
  EXPECT_EQ(Texto(w, w.GerarNoCampo(tcStr, "", "x", 1, 5, 1, "a")), "<ns2:x>a</ns2:x>");
  // Without this the infModal element below would come out with the ns2 prefix.
  w.PrefixoPadrao.clear();

  EXPECT_EQ(Texto(w, w.GerarNoCampo(tcStr, "", "infModal", 1, 5, 1, "a", "", true, "versaoModal=4.00")),
            "<infModal versaoModal=\"4.00\">a</infModal>");
  // The attribute is split at the first "=", so the second one stays in the value. Blanks around
  // name and value and the surrounding quotes are removed: name is nome, value is a=b.
  EXPECT_EQ(Texto(w, w.GerarNoCampo(tcStr, "", "x", 1, 5, 1, "a", "", true, " nome = \"a=b\" ")),
            "<x nome=\"a=b\">a</x>");

  // The checks still run in this mode but no node is returned. Comparing the whole list also
  // proves that none of the earlier calls on this writer raised an alert.
  w.Opcoes().SomenteValidar = true;
  EXPECT_EQ(w.GerarNoCampo(tcStr, "", "x", 3, 5, 1, "ab", "D"), nullptr);
  EXPECT_EQ(Alertas(w), "D: Tamanho menor que o mínimo permitido [ab]");
}

// A text that is no date raises an exception, unlike a text that is no number, which the table
// above shows being written as zero.
TEST(TZORoXmlWriter, DatesThatDoNotConvertRaise) {
  WriterDeTeste w;
  EXPECT_THROW((void)w.GerarNoCampo(tcDat, "", "d", 10, 10, 1, "não é data"), EConvertError);
}

// Punctuation is removed first, then the length picks the element: 1 to 11 characters give CPF,
// more give CNPJ, and an empty document also gives CNPJ. With zeros on, the value is brought to
// full size: 123456797 becomes 00123456797, and 15 digits are cut to the first 14. With zeros off,
// a wrong length stays as it is and raises a second alert under the joint name CNPJ/CPF.
TEST(TZORoXmlWriter, CnpjOrCpfOfAParty) {
  struct CasoDoc {
    const char* doc;
    // obrigatorio decides whether an empty document still yields an element; zeros decides whether
    // a short one is filled up on the left.
    bool obrigatorio, zeros;
    const char* xml;
    const char* alertas;
  } casos[] = {
      {"123.456.789-09", true, true, "<CPF>12345678909</CPF>", ""},
      {"12.345.678/0001-00", true, true, "<CNPJ>12345678000100</CNPJ>", "CNPJ: Conteúdo inválido"},
      {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", ""},
      {"12.ABC.345/01DE-35", true, true, "<CNPJ>12ABC34501DE35</CNPJ>", ""},
      {"1234567800043", true, true, "<CNPJ>01234567800043</CNPJ>", ""},
      {"123456797", true, true, "<CPF>00123456797</CPF>", ""},
      {"123456789012", true, false, "<CNPJ>123456789012</CNPJ>",
       "CNPJ: Conteúdo inválido|CNPJ/CPF: Conteúdo inválido"},
      {"123456789012345", true, true, "<CNPJ>12345678901234</CNPJ>", "CNPJ: Conteúdo inválido"},
      {"", true, true, "<CNPJ>00000000000000</CNPJ>", "CNPJ: Conteúdo inválido"},
      {"", false, true, "-", ""},
      {"", true, false, "<CNPJ></CNPJ>", ""},
      {"123", true, false, "<CPF>123</CPF>", "CPF: Conteúdo inválido|CNPJ/CPF: Conteúdo inválido"},
  };
  for (const auto& c : casos) {
    WriterDeTeste w;
    EXPECT_EQ(Texto(w, w.GerarNoCNPJCPF("C01", "C02", c.doc, c.obrigatorio, c.zeros)), c.xml) << c.doc;
    EXPECT_EQ(Alertas(w), c.alertas) << c.doc;
  }
  WriterDeTeste w;
  (void)w.GerarNoCNPJCPF("C01", "C02", "123", true, false);
  // The template is changed before the second call so that its alerts show id and tag. The last
  // alert is the one about the pair, hence both ids and both names joined by a hyphen; back()
  // skips the alerts raised before it.
  w.Opcoes().FormatoAlerta = "%ID%/%TAG%";
  (void)w.GerarNoCNPJCPF("C01", "C02", "123456789012", true, false);
  EXPECT_EQ(w.ListaDeAlertas().back(), "C01-C02/CNPJ-CPF");
}

// With country 1058 the document is stripped of punctuation, put in upper case and checked. With
// 1600 the element is written empty and without an alert, even though the same number passes the
// check under 1058.
TEST(TZORoXmlWriter, CnpjOfAPartyDependsOnTheCountry) {
  struct CasoPais {
    const char* doc;
    int pais;
    // Even when the document is optional, an empty one under 1058 raises the invalid content
    // alert, although no element is written. When mandatory, the missing value is reported first
    // and the invalid content second.
    bool obrigatorio;
    const char* xml;
    const char* alertas;
  } casos[] = {
      {"11.222.333/0001-81", 1058, true, "<CNPJ>11222333000181</CNPJ>", ""},
      {"12.abc.345/01de-35", 1058, true, "<CNPJ>12ABC34501DE35</CNPJ>", ""},
      {"", 1058, false, "-", "CNPJ(MF): Conteúdo inválido"},
      {"", 1058, true, "<CNPJ></CNPJ>", "CNPJ(MF): Nenhum valor informado|CNPJ(MF): Conteúdo inválido"},
      {"11222333000181", 1600, true, "<CNPJ></CNPJ>", ""},
  };
  for (const auto& c : casos) {
    WriterDeTeste w;
    EXPECT_EQ(Texto(w, w.GerarNoCNPJ("E02", c.doc, c.pais, c.obrigatorio)), c.xml) << c.doc << c.pais;
    EXPECT_EQ(Alertas(w), c.alertas) << c.doc << c.pais;
  }
}

// An unfilled TSignature still gives the complete structure, with the algorithms set and the
// values empty. Empty elements are written with a closing tag here, whereas the text form from
// TSignature::GerarXML uses the short form for the algorithm elements.
TEST(TSignature, WriterBuildsTheSkeletonAndTheFilledElement) {
  WriterDeTeste w;
  TSignature vazia;
  const std::string esqueleto = Texto(w, w.GerarNoAssinatura(vazia));
  EXPECT_EQ(esqueleto,
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
            "<Reference URI=\"\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
            "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
            "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
  EXPECT_TRUE(XmllintAceita(esqueleto));

  TSignature s;
  s.URI = "#CTe35240511222333000181570010000000011000000019";
  s.DigestValue = "ZGln";
  s.SignatureValue = "c2ln";
  s.X509Certificate = "Y2VydA==";
  const std::string cheia = Texto(w, w.GerarNoAssinatura(s));
  // The full structure was compared above, so here it is enough to look for the pieces that carry
  // values.
  EXPECT_NE(cheia.find("<Reference URI=\"#CTe35240511222333000181570010000000011000000019\">"), std::string::npos);
  EXPECT_NE(cheia.find("<DigestValue>ZGln</DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>"
                       "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate>"),
            std::string::npos);
  EXPECT_TRUE(XmllintAceita(cheia));
}

TEST(TZORoXmlWriter, CharactersXmlDoesNotAllowAreDroppedWithAnAlert) {
  // A text pasted from another program may carry control characters; XML 1.0
  // has no way to write them. Accent removal turns some into blanks, not a
  // backspace; without it none is touched.
  struct CasoInvalido {
    const char* nome;
    // Kept as std::string because one row holds a NUL, where a plain C string would end. That row
    // gives its length of 5 explicitly and splits its literal before the "c", which would
    // otherwise be read as another digit of the \x1B escape.
    std::string valor;
    bool retirarAcentos;
    const char* texto;  // what the element holds afterwards
    // One alert covers the whole value: the row that loses three control characters still expects
    // a single message.
    bool alerta;
  } casos[] = {
      {"backspace after accent removal", "Rua\bA", true, "RuaA", true},
      {"backspace", "Rua\bA", false, "RuaA", true},
      {"vertical tab and form feed", "a\vb\fc", false, "abc", true},
      {"NUL and escape", std::string("a\0b\x1B" "c", 5), false, "abc", true},
      {"other C0 controls", "x\x01\x02\x1Fy", false, "xy", true},
      {"U+FFFE and U+FFFF", "p\xEF\xBF\xBEq\xEF\xBF\xBF", false, "pq", true},
      {"lone surrogates as UTF-8", "m\xED\xA0\x80n\xED\xBF\xBF", false, "mn", true},
      {"tab, DEL and U+FFFD kept", "a\tb\x7F\xEF\xBF\xBD", false, "a\tb\x7F\xEF\xBF\xBD", false},
      {"accents and other scripts kept", "Jo\xC3\xA3o \xE2\x82\xAC", false, "Jo\xC3\xA3o \xE2\x82\xAC", false},
  };
  for (const auto& c : casos) {
    // The removal must not depend on whether the text is prepared first, so both settings expect
    // the same result.
    for (bool parse : {true, false}) {
      WriterDeTeste w;
      w.Opcoes().RetirarAcentos = c.retirarAcentos;
      const std::string xml = Texto(w, w.GerarNo(tcStr, "X01", "t", 0, 60, 1, c.valor, "Campo", parse));
      EXPECT_EQ(Alertas(w), c.alerta ? "Campo: Caracteres não permitidos em XML foram removidos" : "")
          << c.nome << " parse " << parse;
      EXPECT_TRUE(XmllintAceita(xml)) << c.nome << ": " << xml;
      // Reading the text back compares the content itself, free of any escaping. The load is
      // asserted because Root() is dereferenced right after it.
      TZORoXmlDocument lido;
      ASSERT_NO_THROW(lido.LoadFromXml(xml)) << c.nome << ": " << xml;
      EXPECT_EQ(lido.Root()->Content(), c.texto) << c.nome << " parse " << parse;
    }
  }
  // Only validating still says so.
  WriterDeTeste w;
  // The node is not built in this mode, so the alert is the sole sign that the backspace was
  // found.
  w.Opcoes().SomenteValidar = true;
  EXPECT_EQ(w.GerarNo(tcStr, "X01", "t", 0, 60, 1, std::string("a\bb"), "Campo"), nullptr);
  EXPECT_EQ(Alertas(w), "Campo: Caracteres não permitidos em XML foram removidos");
}
