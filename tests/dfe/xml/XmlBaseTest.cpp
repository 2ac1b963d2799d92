/*
 * Covers the reading side: small XML texts are loaded into a document, single nodes are turned
 * into typed values, and unreadable numbers are reported as alerts. It also checks the cleaning of
 * field text and TSignature, both read from a node and written as text. The reader test follows
 * the whole path, in which CarregarArquivo fills Arquivo, LerXml parses it into the document, and
 * values are then taken from the nodes. That order matters, since the document does not change
 * until LerXml runs again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/util/EConvertError.h"
#include "dfe/xml/TSignature.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/TZORoXmlReader.h"
#include "dfe/xml/XmlBase.h"

using namespace dfe;

namespace {

// Parses whatever CarregarArquivo last left in Arquivo, so LerXml has to be called again after
// each load.
class LeitorDeTeste : public TZORoXmlReader {
 public:
  bool LerXml() override {
    Document().LoadFromXml(Arquivo);
    return true;
  }
};

const vx::TDateTime kDia = vx::TDateTime::Encode(2024, 5, 10);
const vx::TDateTime kDiaHora = vx::TDateTime::Encode(2024, 5, 10, 14, 3, 7);

}  // namespace

// An empty text gives the zero value of its type without an alert. A number that cannot be read
// also gives zero but with an alert, as does 99999999999, which does not fit in 32 bits. Booleans
// are laxer: "TRUE" is true in any case shown, while "1" is false and raises nothing. A zone
// offset such as -03:00 is ignored, so the time stays 14:03:07.
TEST(ObterConteudoNo, TypedReadingsOfOneNode) {
  struct Caso {
    const char* texto;
    TZORoTipoCampo tipo;
    TValorCampo esperado;
    bool alerta;
  } casos[] = {
      {" Texto ", tcStr, "Texto", false},
      {"12a", tcEsp, "12a", false},
      {"15", tcInt, 15, false},
      {"-15", tcInt, -15, false},
      {"+15", tcInt, 15, false},
      {"1.5", tcInt, 0, true},
      {"12a", tcInt, 0, true},
      {"99999999999", tcInt, 0, true},
      {"", tcInt, 0, false},
      {"-123456789012", tcInt64, std::int64_t{-123456789012}, false},
      {"1,50", tcDe2, 1.5, false},
      {"1.50", tcDe2, 1.5, false},
      {"", tcDe2, 0.0, false},
      {"abc", tcDe4, 0.0, true},
      {"TRUE", tcBool, true, false},
      {"1", tcBool, false, false},
      {"", tcBool, false, false},
      {"2024-05-10", tcDat, kDia, false},
      {"2024-05-10T14:03:07-03:00", tcDatHor, kDiaHora, false},
      // Before the day count's origin the time is subtracted from the day.
      {"1899-12-29T12:00:00", tcDatHor, vx::TDateTime::Encode(1899, 12, 29, 12, 0, 0), false},
      {"10/05/2024", tcDatVcto, kDia, false},
      {"05/10/2024", tcDatUSA, kDia, false},
      {"", tcDatHor, vx::TDateTime(), false},
      {"14:03:07", tcHor, vx::TDateTime(vx::TDayCount::EncodeTime(14, 3, 7)), false},
      {"14:03", tcHor, vx::TDateTime(vx::TDayCount::EncodeTime(14, 3, 0)), false},
      {"140307", tcHorCFe, vx::TDateTime(vx::TDayCount::EncodeTime(14, 3, 7)), false},
      {"10052024", tcDatBol, kDia, false},
  };
  for (const auto& c : casos) {
    TZORoXmlDocument d;
    d.LoadFromXml(std::string("<nCT>") + c.texto + "</nCT>");
    std::vector<std::string> alertas;
    const TValorCampo v = ObterConteudoNo(d.Root(), c.tipo, &alertas);
    // Date values are fractions of a day held as floating point, so they are compared with a
    // tolerance. 1e-8 of a day is under a millisecond, while one second is about 1.2e-5, so an
    // error of a second still fails.
    if (c.esperado.Is<vx::TDateTime>()) {
      ASSERT_TRUE(v.Is<vx::TDateTime>()) << c.texto;
      EXPECT_NEAR(v.AsDateTime().value, c.esperado.AsDateTime().value, 1e-8) << c.texto;
    } else {
      EXPECT_EQ(v, c.esperado) << c.texto << " -> " << v.AsString();
    }
    EXPECT_EQ(!alertas.empty(), c.alerta) << c.texto;
    if (c.alerta) {
      // The alert names the tag and quotes the text as it stood in the XML, not the zero that was
      // returned.
      EXPECT_EQ(alertas[0], std::string("nCT: Conteúdo inválido [") + c.texto + "]");
    }
  }
}

// A null node reads as the empty value of the requested type, so callers can pass the result of a
// failed search straight on.
TEST(ObterConteudoNo, NullNodesImpliedDecimalsAndConversionErrors) {
  EXPECT_EQ(ObterConteudoNo(nullptr, tcStr), TValorCampo(""));
  EXPECT_EQ(ObterConteudoNo(nullptr, tcInt), TValorCampo(0));
  EXPECT_EQ(ObterConteudoNo(nullptr, tcDe2), TValorCampo(0.0));
  EXPECT_EQ(ObterConteudoNo(nullptr, tcDat).AsDateTime().value, 0.0);

  TZORoXmlDocument d;
  d.LoadFromXml("<a><v>150</v><w>5</w><h>ab:cd:ef</h><b>99992024</b></a>");
  TZORoXmlNode* v = d.Root()->Childrens().Find("v");
  // With this flag the text has no separator and its last digits are the decimals, as many as the
  // type asks for: 150 as tcDe2 is 1.5, and 5 as tcDe3 is 0.005.
  v->SetFloatIsIntString(true);
  EXPECT_DOUBLE_EQ(ObterConteudoNo(v, tcDe2).AsDouble(), 1.5);
  TZORoXmlNode* w = d.Root()->Childrens().Find("w");
  w->SetFloatIsIntString(true);
  EXPECT_DOUBLE_EQ(ObterConteudoNo(w, tcDe3).AsDouble(), 0.005);
  // Times and dates that do not convert raise an exception, where a bad number would give zero and
  // an alert. In the second text day and month are both 99.
  EXPECT_THROW((void)ObterConteudoNo(d.Root()->Childrens().Find("h"), tcHor), EConvertError);
  EXPECT_THROW((void)ObterConteudoNo(d.Root()->Childrens().Find("b"), tcDatBol), EConvertError);
}

// The toma party has a CNPJ holding just a blank, which counts as empty, so the CPF is taken
// instead. Null attributes and null nodes give an empty text.
TEST(XmlBase, AttributeAndPartyDocumentReadings) {
  TZORoXmlDocument d;
  d.LoadFromXml(
      "<a Id=\" CTe123 \"><toma><CNPJ> </CNPJ><CPF>12345678909</CPF></toma><rem><CNPJ>11222333000181</CNPJ></rem>"
      "</a>");
  EXPECT_EQ(ObterConteudoAtributo(d.Root()->Attributes().Items("Id")), "CTe123");
  EXPECT_EQ(ObterConteudoAtributo(nullptr), "");
  EXPECT_EQ(ObterCNPJCPFNo(d.Root()->Childrens().Find("toma")), "12345678909");
  EXPECT_EQ(ObterCNPJCPFNo(d.Root()->Childrens().Find("rem")), "11222333000181");
  EXPECT_EQ(ObterCNPJCPFNo(nullptr), "");
}

// A \r\n pair becomes one ";", and a lone \r or \n becomes one each. The last line break is
// replaced, not trimmed, so the result ends in ";". The & and < stay as they are because escaping
// happens when the document is serialised.
TEST(XmlBase, PrepararTextoCampoCleansWithoutEscaping) {
  EXPECT_EQ(PrepararTextoCampo(true, "  Ação   &  <b>\r\nfim\rx\n ", true, true, ";"), "Acao & <b>;fim;x;");
  EXPECT_EQ(PrepararTextoCampo(false, "a  b\nc", false, false, ";"), "a  b\nc");
}

// Texts near the plain-ASCII case: each character that makes a step act.
TEST(XmlBase, PrepararTextoCampoAtTheEdgesOfPlainText) {
  struct Caso {
    // The two flags are separate: with blanks off, "a  b" keeps both blanks even though accents
    // are removed. DEL disappears with both on and survives with both off.
    bool retirarEspacos, retirarAcentos;
    std::string entrada, saida;
  } casos[] = {
      {true, true, "", ""},
      {true, true, "35250311222333000181", "35250311222333000181"},
      {true, true, "Rua ~ das Flores, 1", "Rua ~ das Flores, 1"},
      {true, true, " a", "a"},
      {true, true, "a ", "a"},
      {true, true, "a  b", "a b"},
      {false, true, "a  b", "a  b"},
      {true, true, "a\tb", "a b"},
      {true, true, "a\x7f", "a"},
      {false, false, "a\x7f", "a\x7f"},
      {true, true, "a\nb", "a;b"},
      {true, true, "S\xc3\xa3o", "Sao"},
      {true, false, "S\xc3\xa3o", "S\xc3\xa3o"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(PrepararTextoCampo(c.retirarEspacos, c.entrada, c.retirarAcentos, true, ";"), c.saida) << c.entrada;
}

// Both inputs must give the same values, so the ds: prefix makes no difference to the search. The
// first one also has blanks around the URI and the digest, which are trimmed.
TEST(TSignature, ReadsValuesWithOrWithoutPrefixes) {
  const char* entradas[] = {
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\" #CTe1 \">"
      "<DigestValue> ZGln </DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>"
      "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>",
      "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo><ds:Reference URI=\"#CTe1\">"
      "<ds:DigestValue>ZGln</ds:DigestValue></ds:Reference></ds:SignedInfo><ds:SignatureValue>c2ln</ds:SignatureValue>"
      "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>Y2VydA==</ds:X509Certificate></ds:X509Data></ds:KeyInfo>"
      "</ds:Signature>",
  };
  for (const char* e : entradas) {
    TZORoXmlDocument d;
    d.LoadFromXml(e);
    TSignature s;
    LerSignatureNo(d.Root(), s);
    EXPECT_EQ(s.URI, "#CTe1");
    EXPECT_EQ(s.DigestValue, "ZGln");
    EXPECT_EQ(s.SignatureValue, "c2ln");
    EXPECT_EQ(s.X509Certificate, "Y2VydA==");
  }
  TZORoXmlDocument d;
  d.LoadFromXml("<Signature><SignatureValue>c2ln</SignatureValue></Signature>");
  TSignature s;
  // An old value is planted to show that reading a signature node empties what the node lacks,
  // instead of keeping leftovers.
  s.URI = "antigo";
  LerSignatureNo(d.Root(), s);
  EXPECT_EQ(s.URI, "");
  EXPECT_EQ(s.DigestValue, "");
  EXPECT_EQ(s.SignatureValue, "c2ln");
  s.DigestValue = "x";
  // A null node is different: the object is left untouched.
  LerSignatureNo(nullptr, s);
  EXPECT_EQ(s.DigestValue, "x");
}

TEST(TSignature, TextFormAssignAndClear) {
  TSignature s;
  s.URI = "#a";
  s.DigestValue = "d";
  s.SignatureValue = "v";
  s.X509Certificate = "c";
  // The id fields hold ready-made attribute text that is pasted into the opening tag, so the
  // leading blank is needed to separate it from what comes before.
  s.IdSignature = " Id=\"S1\"";
  s.IdSignatureValue = " Id=\"V1\"";
  TSignature copia;
  copia.Assign(s);
  EXPECT_EQ(copia.URI, "#a");
  EXPECT_EQ(copia.IdSignature, " Id=\"S1\"");
  EXPECT_EQ(copia.IdSignatureValue, " Id=\"V1\"");
  EXPECT_EQ(copia.X509Certificate, "c");
  EXPECT_NE(copia.GerarXML().find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\">"),
            std::string::npos);
  EXPECT_NE(copia.GerarXML().find("<SignatureValue Id=\"V1\">v</SignatureValue>"), std::string::npos);
  // After Clear neither id may remain in the text. The comparison is exact, down to the blank
  // before "/>", which DigestMethod does not have.
  copia.Clear();
  EXPECT_EQ(copia.GerarXML(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
            "<Reference URI=\"\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue>"
            "</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
            "</X509Certificate></X509Data></KeyInfo></Signature>");
}

TEST(TZORoXmlReader, LoadsFilesAndStreamsAndCollectsNumberAlerts) {
  const auto dir = std::filesystem::path(FX_TEST_TMP) / "dfe_xml";
  std::filesystem::create_directories(dir);
  const std::string arq = (dir / "leitor.xml").string();
  {
    // Binary mode keeps the mixed line breaks as written on any platform. The enclosing block
    // closes the stream, so the content is on disk before it is read.
    std::ofstream o(arq, std::ios::binary);
    o << "<a>\n<nCT>1.5</nCT>\r\n<b>x</b></a>";
  }
  LeitorDeTeste r;
  EXPECT_TRUE(r.CarregarArquivo(arq));
  // Loading a file turns the lone \n into \r\n, leaves the existing \r\n alone, and ends the last
  // line with \r\n although the file had none.
  EXPECT_EQ(r.Arquivo, "<a>\r\n<nCT>1.5</nCT>\r\n<b>x</b></a>\r\n");
  ASSERT_TRUE(r.LerXml());
  // Goes through the reader's own method, which puts the alert in the reader's list, so no vector
  // is passed.
  EXPECT_EQ(r.ObterConteudo(r.Document().Root()->Childrens().Find("nCT"), tcInt), TValorCampo(0));
  ASSERT_EQ(r.ListaDeAlertas().size(), 1u);
  EXPECT_EQ(r.ListaDeAlertas()[0], "nCT: Conteúdo inválido [1.5]");
  EXPECT_THROW(r.CarregarArquivo((dir / "nao-existe.xml").string()), EZORoException);

  std::istringstream s("xx<a><CPF>1</CPF></a>");
  // Loading starts at the stream's current position, so the two skipped characters must not appear
  // in Arquivo. Unlike the file load, no line break is added at the end.
  s.ignore(2);
  EXPECT_TRUE(r.CarregarArquivo(s));
  EXPECT_EQ(r.Arquivo, "<a><CPF>1</CPF></a>");
  r.LerXml();
  // The document is returned as found; a CPF of one digit is not checked when reading.
  EXPECT_EQ(r.ObterCNPJCPF(r.Document().Root()), "1");
}
