/*
 * Signs small and full CTe texts through ssl_.Assinar and hands the results to two judges,
 * ssl_.VerificarAssinatura and the xmlsec1 tool. The fixture sets the certificate serial number
 * and password before each test, and signing relies on both. Error tests pin the exact message and
 * the way it arrives: signing errors and unusable algorithms are thrown, while a failed check
 * returns false and fills erro. One plain TEST needs no fixture, because it only exercises
 * functions that work on strings.
 */
#include <gtest/gtest.h>

#include "SecurityFixture.h"
#include "XmlTeste.h"
#include "dfe/core/AssinaturaDocumento.h"

using namespace dfe;
using fxtest::MensagemDe;

namespace {

class AssinaturaTest : public fxtest::SecurityFixture {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
    ssl_.SetSenha("1234");
  }
  std::string Assinar(const std::string& xml) { return ssl_.Assinar(xml, "CTe", "infCte"); }
  // Exit status of xmlsec1 checking the file against the test CA.
  int XmlSecVerifica(const std::string& arquivo) {
    int rc = 0;
    fxtest::RunCapture("xmlsec1 --verify --trusted-pem '" + fxtest::PkiFile("ca.pem") +
                           "' --id-attr:Id infCte '" + arquivo + "' 2>&1",
                       &rc);
    return rc;
  }
};

}  // namespace

TEST_F(AssinaturaTest, CteVerifiesWithXmlSecAndMatchesItsSignatureByteForByte) {
  const std::string assinado = Assinar(fxtest::Amostra("09_CTe_v400_aereo_unsigned_BrazilFiscalReport.xml"));
  EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
  // The document's own declaration is kept.
  EXPECT_EQ(assinado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><CTe", 0), 0u);
  // The Reference is "#" followed by the Id of infCte, which ties the signature to that element
  // and not to the whole document.
  EXPECT_NE(assinado.find("<Reference URI=\"#CTe35240781583054000129570010000057411040645890\">"), std::string::npos);
  // The signature is the last child of the document element.
  EXPECT_EQ(assinado.substr(assinado.size() - 18), "</Signature></CTe>");
  EXPECT_EQ(XmlSecVerifica(fxtest::Gravar("assinado.xml", assinado)), 0);

  std::string erro;
  EXPECT_TRUE(ssl_.VerificarAssinatura(assinado, erro, "infCte")) << erro;

  // One character of infCte changed: both checks refuse it.
  const std::string alterado = fxtest::TrocarPrimeira(assinado, "<natOp>Venda", "<natOp>Vende");
  EXPECT_NE(XmlSecVerifica(fxtest::Gravar("alterado.xml", alterado)), 0);
  EXPECT_FALSE(ssl_.VerificarAssinatura(alterado, erro, "infCte"));
  // The message names the digest because the edit lies inside infCte; SignedInfo and
  // SignatureValue were left as signed.
  EXPECT_EQ(erro, "DigestValue não confere. Conteúdo de \"infCte\" foi alterado");

  // The same bytes signed by xmlsec1 with the same key.
  std::string modelo = assinado;
  // Emptying these three elements turns the signed text into a template for xmlsec1 to fill in.
  // The opening tag is part of the search text, so the value is removed from its own element and
  // not from an earlier equal string.
  for (const char* tag : {"DigestValue", "SignatureValue", "X509Certificate"}) {
    const std::string valor = fxtest::ConteudoTag(assinado, tag);
    modelo = fxtest::TrocarPrimeira(modelo, "<" + std::string(tag) + ">" + valor, "<" + std::string(tag) + ">");
  }
  const std::string arqModelo = fxtest::Gravar("modelo.xml", modelo);
  const std::string arqSaida = std::string(FX_TEST_TMP) + "/xmlsec-assinado.xml";
  int rc = 0;
  // --privkey-pem takes the key and its certificate separated by a comma; the certificate is what
  // xmlsec1 can write into the emptied X509Certificate.
  const std::string log = fxtest::RunCapture("xmlsec1 --sign --privkey-pem '" + fxtest::PkiFile("cliente-key.pem") +
                                                 "," + fxtest::PkiFile("cliente-cert.pem") +
                                                 "' --id-attr:Id infCte --output '" + arqSaida + "' '" + arqModelo +
                                                 "' 2>&1",
                                             &rc);
  // Stops here on failure, since the next line reads the file that xmlsec1 should have written.
  ASSERT_EQ(rc, 0) << log;
  const std::string deles = fxtest::ReadFileBytes(arqSaida);
  // An equal digest shows that both sides canonicalize infCte to the same bytes. An equal
  // SignatureValue shows the same for SignedInfo, because an RSA signature of this kind has no
  // random part: same key and same input give the same value.
  EXPECT_EQ(fxtest::ConteudoTag(deles, "DigestValue"), fxtest::ConteudoTag(assinado, "DigestValue"));
  EXPECT_EQ(fxtest::ConteudoTag(deles, "SignatureValue"), fxtest::ConteudoTag(assinado, "SignatureValue"));
}

TEST_F(AssinaturaTest, LineBreaksInsideFieldsGoBeforeTheDigest) {
  // Removing line breaks after signing would change signed text content; they
  // are taken out first, so the result verifies as it stands.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">\r\n"
      "<infCte versao=\"4.00\" Id=\"CTe1\"><compl><xObs>linha um\r\nlinha dois\nlinha tres\rfim</xObs>"
      "<vazio/></compl></infCte>\n</CTe>\n";
  // The input mixes the three forms of line break, CRLF, LF and CR alone, both between elements
  // and inside xObs.
  const std::string assinado = Assinar(xml);
  EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
  // Breaks vanish without leaving a space, so "linha um" and "linha dois" run together as "linha
  // umlinha dois". The empty element comes out as a start and end tag pair.
  EXPECT_NE(assinado.find("<xObs>linha umlinha doislinha tresfim</xObs><vazio></vazio>"), std::string::npos);
  EXPECT_EQ(XmlSecVerifica(fxtest::Gravar("quebras.xml", assinado)), 0);
  std::string erro;
  EXPECT_TRUE(ssl_.VerificarAssinatura(assinado, erro, "infCte")) << erro;
}

TEST_F(AssinaturaTest, ResigningKeepsOneSignatureAndTheDeclarationAsGiven) {
  const std::string semDeclaracao =
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe2\"><a>1</a></infCte></CTe>";
  const std::string uma = Assinar(semDeclaracao);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  EXPECT_EQ(uma.rfind("<CTe", 0), 0u);  // no declaration in, none out
  // The input already carries a signature, which has to be replaced and not joined by a second
  // one.
  const std::string duas = Assinar(uma);
  size_t n = 0;
  // Restarting at p + 1 finds each later occurrence. The " xmlns" in the pattern keeps
  // SignatureValue and SignatureMethod out of the count.
  for (size_t p = duas.find("<Signature xmlns"); p != std::string::npos; p = duas.find("<Signature xmlns", p + 1)) ++n;
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(duas, uma);  // same bytes, same key: same signature
  // Lower case utf-8 must survive as written, which shows that the declaration is copied and not
  // written afresh in a standard form.
  const std::string comDeclaracao = Assinar("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + semDeclaracao);
  EXPECT_EQ(comDeclaracao.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?><CTe", 0), 0u);
  std::string erro;
  EXPECT_TRUE(ssl_.VerificarAssinatura(comDeclaracao, erro, "infCte")) << erro;
}

TEST_F(AssinaturaTest, SigningAndCheckingErrors) {
  // The Id sits on CTe itself and there is no infCte, so there is nothing to sign.
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.Assinar("<CTe Id=\"x\"><outro/></CTe>", "CTe", "infCte"); }),
            "Erro: Falha ao localizar o nó de Assinatura");
  // Only the beginning of the message is compared, because what follows the arrow is the parser's
  // own description of the error.
  const std::string quebrado = MensagemDe([&] { (void)ssl_.Assinar("<CTe><infCte Id=\"x\"></CTe>", "CTe", "infCte"); });
  EXPECT_EQ(quebrado.rfind("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ", 0), 0u) << quebrado;
  // The Id value has no closing quote. This text is not well-formed either, yet the message is
  // about the quote, so the Id is looked up before the XML is parsed.
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.Assinar("<CTe><infCte Id=\"x></infCte></CTe>", "CTe", "infCte"); }),
            "Não encontrei inicio do URI: aspas final");

  const std::string assinado = Assinar(
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe3\"><a>1</a></infCte></CTe>");
  std::string erro;
  // The first row keeps a well-formed algorithm name that is not supported, and the message
  // repeats it. The second keeps the familiar "rsa-sha1" ending under a foreign prefix, which
  // shows that the ending alone is not enough.
  struct Caso {
    std::string de, para, mensagem;
  } casos[] = {
      {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha384",
       "Digest Algorithm, \"rsa-sha384\" não suportado"},
      {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", "urn:outro#rsa-sha1",
       "Não foi possivel recuperar o \"Digest Algorithm\" do XML"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MensagemDe([&] { (void)ssl_.VerificarAssinatura(fxtest::TrocarPrimeira(assinado, c.de, c.para), erro,
                                                               "infCte"); }),
              c.mensagem);
  // Here a missing signature is a false result with the text in erro, whereas Assinar throws the
  // same words when it finds no node to sign.
  EXPECT_FALSE(ssl_.VerificarAssinatura("<CTe><infCte/></CTe>", erro, "infCte"));
  EXPECT_EQ(erro, "Erro: Falha ao localizar o nó de Assinatura");
  // A changed SignatureValue with an intact digest.
  const std::string valor = fxtest::ConteudoTag(assinado, "SignatureValue");
  std::string outroValor = valor;
  // Swaps one character for another valid Base64 letter, A becoming B and anything else becoming
  // A, so the value always differs but still decodes. infCte is untouched, so its digest matches
  // and the check gets as far as the signature value.
  outroValor[10] = outroValor[10] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(ssl_.VerificarAssinatura(fxtest::TrocarPrimeira(assinado, valor, outroValor), erro, "infCte"));
  EXPECT_EQ(erro, "SignatureValue não confere");
  // Checking loads the document's certificate and leaves nothing loaded.
  EXPECT_FALSE(ssl_.CertificadoLido());
}

TEST(ModeloAssinaturaTest, TemplateAndId) {
  const std::string vazio = MontarElementoAssinatura("", false, "", dgstSHA1, "", false);
  EXPECT_NE(vazio.find("<Reference URI=\"\">"), std::string::npos);
  // 31 is the length of the expected ending: 9 for "<KeyInfo>", 10 for "</KeyInfo>" and 12 for
  // "</Signature>". With no certificate given, KeyInfo stays empty.
  EXPECT_EQ(vazio.substr(vazio.size() - 31), "<KeyInfo></KeyInfo></Signature>");
  const std::string sha256 = MontarElementoAssinatura("X", true, "", dgstSHA256, "", true);
  EXPECT_NE(sha256.find("xmldsig-more#rsa-sha256\" />"), std::string::npos);
  EXPECT_NE(sha256.find("xmlenc#sha256\" />"), std::string::npos);
  EXPECT_NE(sha256.find("<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\" />"),
            std::string::npos);
  // The lookup is bound to the document element's name: an NFe text searched for CTe gives an
  // empty string and does not throw.
  EXPECT_EQ(ObterValorAtributoId("<NFe><infNFe Id=\"N1\"/></NFe>", "CTe", ""), "");
  EXPECT_EQ(ObterValorAtributoId("<CTe><infCte Id=\"C1\"/></CTe>", "CTe", ""), "C1");
}

// The digest covers the element the reference names by its Id, wherever an
// element of the same name stands before it.
TEST_F(AssinaturaTest, SignsTheElementTheReferenceNames) {
  // Only the start tag, so each row has to close CTe itself.
  const std::string ns = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">";
  // In the first row an infCte without an Id stands before the signed one; choosing by name alone
  // would digest the text "isca" and verification would fail. The next two rows repeat an Id, on
  // the same kind of element or on another, which leaves the reference ambiguous. In the last, the
  // only Id belongs to an element that is not infCte.
  struct Caso {
    const char* nome;
    std::string xml;
    const char* erro;  // empty: signed and verified
  } casos[] = {
      {"isca antes do assinado",
       ns + "<isca><infCte versao=\"4.00\"><a>isca</a></infCte></isca><infCte versao=\"4.00\" Id=\"CTe4\"><a>1</a>"
            "</infCte></CTe>",
       ""},
      {"Id repetido", ns + "<infCte Id=\"CTe5\"><a>1</a></infCte><infCte Id=\"CTe5\"><a>2</a></infCte></CTe>",
       "Erro: O Id \"CTe5\" se repete no documento"},
      {"Id em outro elemento tambem", ns + "<x Id=\"CTe6\"/><infCte Id=\"CTe6\"><a>1</a></infCte></CTe>",
       "Erro: O Id \"CTe6\" se repete no documento"},
      {"Id so em outro elemento", ns + "<x Id=\"CTe7\"/><infCte><a>1</a></infCte></CTe>",
       "Erro: Falha ao localizar o nó de Assinatura"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string assinado;
    // MensagemDe yields an empty string when nothing is thrown, which is what the first row
    // expects. When Assinar throws, assinado is never assigned.
    EXPECT_EQ(MensagemDe([&] { assinado = Assinar(c.xml); }), c.erro);
    // Rows that expect an error have no signed text to verify.
    if (*c.erro) continue;
    std::string erro;
    EXPECT_TRUE(ssl_.VerificarAssinatura(assinado, erro, "infCte")) << erro;
    EXPECT_EQ(XmlSecVerifica(fxtest::Gravar("isca.xml", assinado)), 0);
  }
}
