/*
 * Checks the helpers that prepare an XML document for signing: the Signature skeleton, the lookup
 * of the Id it refers to, the test for an existing signature, the cut of one group out of a larger
 * document, a base64 hash and the clock of the configured time zone. Most results are compared as
 * exact text, because a changed byte in a signed document changes its digest. XmllintAceita adds a
 * second opinion by passing generated XML to the external xmllint program. The time zone test
 * changes a process-wide configuration and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "dfe/core/AssinaturaDocumento.h"
#include "dfe/base/EZORoDFeException.h"

using namespace dfe;

namespace {

// True when xmllint exits with 0, so the text is well-formed. A machine without xmllint also gives
// false, since the shell then returns a non-zero status. The path goes to the shell in single
// quotes, so FX_TEST_TMP must not contain one.
bool XmllintAceita(const std::string& xml) {
  std::filesystem::path dir = std::filesystem::path(FX_TEST_TMP) / "dfe_core_assinatura";
  std::filesystem::create_directories(dir);
  // Test cases run as parallel processes: one file per process and call.
  static int seq = 0;
  const auto f = dir / ("lint_" + std::to_string(getpid()) + "_" + std::to_string(seq++) + ".xml");
  {
    // The inner block closes the stream, which flushes the text before xmllint opens the file.
    std::ofstream o(f, std::ios::binary);
    o << xml;
  }
  const bool ok = std::system(("xmllint --noout --nonet '" + f.string() + "' 2>/dev/null").c_str()) == 0;
  std::filesystem::remove(f);
  return ok;
}

// Compared byte for byte, including the space before each "/>". DigestValue, SignatureValue and
// X509Certificate stay empty in the skeleton, and the URI is "#" followed by the id.
const std::string kSha1Template =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
    "<Reference URI=\"#CTe35240511222333000181570010000000011000000019\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" /><DigestValue></DigestValue></Reference>"
    "</SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate>"
    "</X509Data></KeyInfo></Signature>";

}  // namespace

TEST(MontarElementoAssinatura, TemplateByDigestCanonicalisationAndOptions) {
  const std::string id = "CTe35240511222333000181570010000000011000000019";
  EXPECT_EQ(MontarElementoAssinatura(id, true, "", dgstSHA1, "", false), kSha1Template);

  // The dgstMD5 row expects the SHA-1 algorithm names: a digest without its own entry falls back
  // to them instead of failing.
  struct Caso {
    TSSLDgst digest;
    bool exclusivo;
    const char* metodo;
    const char* resumo;
    const char* c14n;
  } casos[] = {
      {dgstSHA256, false, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256",
       "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
      {dgstSHA512, true, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", "http://www.w3.org/2001/04/xmlenc#sha512",
       "http://www.w3.org/2001/10/xml-exc-c14n#"},
      {dgstMD5, false, "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1",
       "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
  };
  for (const auto& c : casos) {
    const std::string t = MontarElementoAssinatura(id, true, "", c.digest, "", c.exclusivo);
    EXPECT_NE(t.find(std::string("<SignatureMethod Algorithm=\"") + c.metodo + "\" />"), std::string::npos) << c.metodo;
    EXPECT_NE(t.find(std::string("<DigestMethod Algorithm=\"") + c.resumo + "\" />"), std::string::npos) << c.resumo;
    EXPECT_NE(t.find(std::string("<CanonicalizationMethod Algorithm=\"") + c.c14n + "\" />"), std::string::npos);
    // The canonicalisation must appear twice: in CanonicalizationMethod and as the last Transform.
    // Including "</Transforms>" in the searched text is what proves it comes last.
    EXPECT_NE(t.find(std::string("<Transform Algorithm=\"") + c.c14n + "\" /></Transforms>"), std::string::npos);
    EXPECT_TRUE(XmllintAceita(t));
  }

  // An empty id gives URI="", which in XML signatures means the whole document. With false as
  // second argument KeyInfo stays empty, and the two attribute strings are inserted as given, so
  // they bring their own leading space.
  const std::string semId = MontarElementoAssinatura("", false, " Id=\"S\"", dgstSHA1, " Id=\"V\"", false);
  EXPECT_NE(semId.find("<Reference URI=\"\">"), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a "starts with" check.
  EXPECT_EQ(semId.rfind("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S\"><SignedInfo>", 0), 0u);
  EXPECT_NE(semId.find("<SignatureValue Id=\"V\"></SignatureValue><KeyInfo></KeyInfo></Signature>"), std::string::npos);
  EXPECT_TRUE(XmllintAceita(semId));
}

TEST(ObterValorAtributoId, FindsTheIdOfTheSignedElement) {
  const std::string cte =
      "<?xml version=\"1.0\"?><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">"
      "<infCte versao=\"4.00\" Id=\"CTe35240511222333000181570010000000011000000019\"><ide/></infCte></CTe>";
  // The Id sits on infCte, a child of the named element, so the search goes on past the start tag
  // of CTe.
  EXPECT_EQ(ObterValorAtributoId(cte, "CTe", "Id"), "CTe35240511222333000181570010000000011000000019");
  EXPECT_EQ(ObterValorAtributoId(cte, "", ""), "CTe35240511222333000181570010000000011000000019");
  // An unknown element or an attribute in another case gives an empty string; the exceptions below
  // are kept for an Id whose quotes are broken.
  EXPECT_EQ(ObterValorAtributoId(cte, "NFe", "Id"), "");
  EXPECT_EQ(ObterValorAtributoId(cte, "CTe", "ID"), "");
  struct Caso {
    const char* xml;
    const char* msg;
  } erros[] = {
      {"<CTe><infCte Id=\"CTe1></infCte></CTe>", "Não encontrei inicio do URI: aspas final"},
      {"<CTe><infCte Id=CTe1></infCte></CTe>", "Não encontrei inicio do URI: aspas inicial"},
  };
  for (const auto& e : erros) {
    try {
      (void)ObterValorAtributoId(e.xml, "CTe", "Id");
      // Without this line a call that fails to throw would pass unnoticed.
      ADD_FAILURE() << e.xml;
    } catch (const EZORoDFeException& x) {
      EXPECT_STREQ(x.what(), e.msg);
    }
  }
}

TEST(XmlAssinado, SignatureStartTagInAnyCase) {
  EXPECT_TRUE(XmlAssinado("<a><Signature xmlns=\"x\"/></a>"));
  EXPECT_TRUE(XmlAssinado("<A><SIGNATURE/></A>"));
  // The word alone is not enough; it has to follow a "<".
  EXPECT_FALSE(XmlAssinado("Signature sem tag"));
  EXPECT_FALSE(XmlAssinado(""));
}

TEST(ExtrairGrupoComNamespace, GivesTheGroupItsOwnOrTheGivenNamespace) {
  const std::string ns = "http://www.portalfiscal.inf.br/cte";
  EXPECT_EQ(ExtrairGrupoComNamespace("<?xml version=\"1.0\"?><cteProc><CTe><infCte/></CTe></cteProc>", "CTe", ns),
            "<?xml version=\"1.0\"?><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte/></CTe>");
  // A namespace already on the group wins over the argument. The XML declaration is carried over
  // only when the source has one, as the case before shows.
  EXPECT_EQ(ExtrairGrupoComNamespace("<cteProc><CTe xmlns=\"urn:proprio\"><infCte/></CTe></cteProc>", "CTe", ns),
            "<CTe xmlns=\"urn:proprio\"><infCte/></CTe>");
  EXPECT_EQ(ExtrairGrupoComNamespace("<cteProc><NFe/></cteProc>", "CTe", ns), "");
  EXPECT_TRUE(XmllintAceita(ExtrairGrupoComNamespace("<a><CTe><x>1</x></CTe></a>", "CTe", ns)));
}

TEST(CalcularHashCSRT, Sha1OfCodeAndKeyInBase64) {
  const std::string chave = "35240511222333000181570010000000011000000019";
  const std::string h = CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", chave);
  EXPECT_EQ(h, "ogyRyGhHgnSGkigS8fTFrH5EuAs=");
  // A 20-byte SHA-1 digest takes 7 groups of 4 characters in base64, 28 with the padding.
  EXPECT_EQ(h.size(), 28u);
  EXPECT_EQ(CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", chave), h);
  EXPECT_NE(CalcularHashCSRT("outro", chave), h);
}

TEST(DataHoraNoFusoConfigurado, ClockOfTheConfiguredZone) {
  // DataHoraNoFusoConfigurado copies its argument into the global configuration, as the checks
  // after the first manual call show, so the old values are saved in a separate object first.
  const TTimeZoneConf anterior = [] {
    TTimeZoneConf c;
    c.Assign(ConfiguracaoFusoHorario());
    return c;
  }();
  // Times are counted in days, so a minute is 1/1440. The tolerance covers the time that passes
  // between the two clock reads.
  const double umMinuto = 1.0 / 1440.0;

  TTimeZoneConf sistema;
  EXPECT_NEAR(DataHoraNoFusoConfigurado(sistema, "SP").value, vx::TDayCount::Now(), umMinuto);

  TTimeZoneConf manual;
  manual.SetModoDeteccao(tzManual);
  manual.SetTimeZoneStr("-05:00");
  // "-05:00" takes 5/24 of a day off UTC; "+02:00" below adds 2/24.
  EXPECT_NEAR(DataHoraNoFusoConfigurado(manual, "SP").value, vx::TDayCount::NowUtc() - 5.0 / 24.0, umMinuto);
  EXPECT_EQ(ConfiguracaoFusoHorario().ModoDeteccao(), tzManual);
  EXPECT_EQ(ConfiguracaoFusoHorario().TimeZoneStr(), "-05:00");
  manual.SetTimeZoneStr("+02:00");
  EXPECT_NEAR(DataHoraNoFusoConfigurado(manual, "SP").value, vx::TDayCount::NowUtc() + 2.0 / 24.0, umMinuto);

  // The checks above are EXPECT, which do not leave the test, so a failed one still reaches this
  // restore. An ASSERT would skip it.
  ConfiguracaoFusoHorario().Assign(anterior);
}
