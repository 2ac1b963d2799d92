/*
 * Exercises the TDFeSSL facade without network traffic: certificate sources, password changes,
 * back-end selection, sending through a substituted transport, digests, signatures and the CNPJ
 * comparison. Each test gets its own ssl_ from the fixture, already set to the cryWinCrypt and
 * xsLibXml2 back ends over a freshly filled store folder. Tests that need the company key give its
 * serial number and then its password, and the facade loads the certificate when an operation
 * needs it. Failures are judged by message text through MensagemDe, which returns "" when nothing
 * is raised, so an expected "" means the call succeeded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SecurityFixture.h"
#include "dfe/base/EZORoDFeException.h"
#include "platform/crypto/Encoding.h"

using namespace dfe;
using fxtest::MensagemDe;

namespace {

class TDFeSSLTest : public fxtest::SecurityFixture {};

// Records what the facade hands to the transport and answers with a fixed reply.
class HttpFalso : public TDFeSSLHttpClass {
 public:
  HttpFalso(TDFeSSL& ssl, int status, std::string corpo) : TDFeSSLHttpClass(ssl), status_(status), corpo_(std::move(corpo)) {}
  // Runs the base step first, then copies the request as the facade filled it. The reply is
  // appended to DataResp, and one object may serve several sends, so the stream has to be empty
  // again before each of them.
  void Execute() override {
    TDFeSSLHttpClass::Execute();
    mimeVisto = MimeType;
    metodoVisto = Method;
    pedidoVisto = DataReq.str();
    HTTPResultCode = status_;
    DataResp << corpo_;
  }
  std::string mimeVisto, metodoVisto, pedidoVisto;

 private:
  int status_;
  std::string corpo_;
};

}  // namespace

TEST_F(TDFeSSLTest, CertificateSourcesExcludeEachOther) {
  ssl_.SetArquivoPFX("/tmp/a.pfx");
  ssl_.SetURLPFX("https://127.0.0.1/cert");
  EXPECT_EQ(ssl_.ArquivoPFX(), "/tmp/a.pfx");  // the file caches the download
  // Spaces and the tab are dropped and letters raised to upper case before the serial is stored.
  // Storing it also empties the file, URL and data sources, so just one kind of source remains.
  ssl_.SetNumeroSerie(" 8f1a 2b3c\t4d5e 6f70 ");
  EXPECT_EQ(ssl_.NumeroSerie(), "8F1A2B3C4D5E6F70");
  EXPECT_EQ(ssl_.ArquivoPFX(), "");
  EXPECT_EQ(ssl_.URLPFX(), "");
  EXPECT_EQ(ssl_.DadosPFX(), "");
  ssl_.SetDadosPFX("xyz");
  EXPECT_EQ(ssl_.NumeroSerie(), "");
  ssl_.SetArquivoPFX("");  // an empty value is only stored
  EXPECT_EQ(ssl_.DadosPFX(), "xyz");
}

TEST_F(TDFeSSLTest, SamePasswordKeepsTheLoadedCertificateANewOneUnloads) {
  ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
  ssl_.SetSenha("1234");
  ssl_.CarregarCertificado();
  ssl_.SetSenha("1234");
  EXPECT_TRUE(ssl_.CertificadoLido());
  // The setter does not judge the new password; it stores it and drops the certificate, and a
  // wrong one shows up at the next load.
  ssl_.SetSenha("4321");
  EXPECT_FALSE(ssl_.CertificadoLido());
  EXPECT_TRUE(ssl_.Senha().Equals("4321"));
}

TEST_F(TDFeSSLTest, RefusedBackEndsKeepTheCurrentOne) {
  struct Caso {
    TSSLXmlSignLib lib;
    const char* inicio;
  } casos[] = {{xsXmlSec, "Suporte a \"xsXmlSec\""}, {xsMsXml, "Suporte a \"xsMsXml\""},
               {xsMsXmlCapicom, "Suporte a \"xsMsXmlCapicom\""}};
  // Both the stored option and the live object are checked after each refusal, since a setter that
  // stored the option before raising would leave the two out of step.
  for (const auto& c : casos) {
    const std::string msg = MensagemDe([&] { ssl_.SetSSLXmlSignLib(c.lib); });
    // rfind with start position 0 can match only at index 0, so this is a prefix test and leaves
    // the rest of the message free.
    EXPECT_EQ(msg.rfind(c.inicio, 0), 0u) << msg;
    EXPECT_EQ(ssl_.SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(ssl_.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
  }
  const std::string msg = MensagemDe([&] { ssl_.SetSSLCryptLib(cryCapicom); });
  EXPECT_EQ(msg.rfind("Suporte a libCapicom foi desativado por compilação", 0), 0u);
  EXPECT_NE(msg.find("DFE_SEM_CAPICOM"), std::string::npos);
  EXPECT_EQ(ssl_.SSLCryptClass().ClassName(), "TDFeWinCrypt");

  // With no back end chosen the facade still holds the base classes, whose operations raise an
  // error naming the operation and the class instead of returning a result.
  TDFeSSL base;
  std::string erro;
  EXPECT_EQ(MensagemDe([&] { (void)base.SSLXmlSignClass().Validar("<a/>", "x.xsd", erro); }),
            "\"Validar\" não suportado em: TDFeSSLXmlSignClass");
  EXPECT_EQ(MensagemDe([&] { (void)base.SSLCryptClass().LerCertificadosStore(); }),
            "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass");
}

TEST_F(TDFeSSLTest, SendHandsTheSoapMediaTypeAndChecksTheStatus) {
  ssl_.UseCertificateHTTP = false;
  // The facade takes ownership below; the raw pointer is kept only to read what was recorded, and
  // must not be used once another transport is installed.
  auto* falso = new HttpFalso(ssl_, 200, "<ok/>");
  ssl_.DefinirSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass>(falso));
  std::string xml = "<env/>";
  EXPECT_EQ(ssl_.Enviar(xml, "https://127.0.0.1/ws", "acao"), "<ok/>");
  EXPECT_EQ(falso->mimeVisto, "application/soap+xml; charset=utf-8");
  EXPECT_EQ(falso->metodoVisto, "POST");
  EXPECT_EQ(falso->pedidoVisto, "<env/>");

  ssl_.DefinirSSLHttpClass(std::make_unique<HttpFalso>(ssl_, 500, "<falha/>"));
  const std::string msg = MensagemDe([&] { (void)ssl_.Enviar(xml, "https://127.0.0.1/ws", "acao"); });
  // The internal error is 0 because the exchange itself completed; only the HTTP status made the
  // send fail.
  EXPECT_EQ(msg.rfind("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: https://127.0.0.1/ws", 0), 0u) << msg;
  EXPECT_EQ(msg.substr(msg.size() - 8), "<falha/>");
  EXPECT_EQ(ssl_.HTTPResultCode(), 500);
  // The last argument turns the status check off, so the same 500 reply comes back as an ordinary
  // result.
  EXPECT_EQ(ssl_.Enviar(xml, "https://127.0.0.1/ws", "acao", "", "", false), "<falha/>");
}

TEST_F(TDFeSSLTest, HashesAndHmac) {
  EXPECT_EQ(ssl_.CalcHash(std::string("abc"), dgstSHA1, outHexa), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(ssl_.CalcHash(std::string("abc"), dgstSHA1, outBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.CalcHash(std::string(), dgstSHA1); }), "Stream vazio");
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.CalcHash(static_cast<std::istream*>(nullptr), dgstSHA1); }), "Stream inválido");
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.CalcHash(std::string("abc"), dgstRMD160); }),
            "Digest dgstRMD160 não suportado em TDFeWinCrypt");
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.ValidarHash(std::string("abc"), dgstSHA1, ""); }), "Hash vazio");

  // The digest must equal the expected value exactly, not merely occur in it.
  const std::string sha1 = ssl_.CalcHash(std::string("abc"), dgstSHA1, outBinary);
  EXPECT_TRUE(ssl_.ValidarHash(std::string("abc"), dgstSHA1, sha1));
  // The digest has 20 bytes. These values have 21 and 40 and both contain it, so a substring
  // search would wrongly accept them.
  EXPECT_FALSE(ssl_.ValidarHash(std::string("abc"), dgstSHA1, "x" + sha1));
  EXPECT_FALSE(ssl_.ValidarHash(std::string("abc"), dgstSHA1, sha1 + sha1));
  EXPECT_FALSE(ssl_.ValidarHash(std::string("abd"), dgstSHA1, sha1));

  // RFC 2202 test cases 1 and 6 (a key longer than the block).
  EXPECT_EQ(platform::crypto::Encoding::HexUpper(ssl_.CalcHMAC("Hi There", std::string(20, '\x0b'), dgstSHA1)),
            "B617318655057264E28BC0B6FB378C8EF146BE00");
  // SHA-1 works on 64-byte blocks, so this 80-byte key is first hashed down to 20 bytes and then
  // padded, while the 20-byte key above is only padded.
  EXPECT_EQ(platform::crypto::Encoding::HexUpper(ssl_.CalcHMAC(
                "Test Using Larger Than Block-Size Key - Hash Key First", std::string(80, '\xaa'), dgstSHA1)),
            "AA4AE5E15272D00E95705637CE8A3B55ED402112");
}

TEST_F(TDFeSSLTest, SignedHashIsThePkcs1SignatureOfTheCompanyKey) {
  ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
  ssl_.SetSenha("1234");
  const std::string chave = "CTe35200111222333000181570010000000011000000010";
  const std::string ours = ssl_.CalcHash(chave, dgstSHA1, outBase64, true);
  const std::string dados = std::string(FX_TEST_TMP) + "/facade-chave.txt";
  { std::ofstream(dados, std::ios::binary) << chave; }
  // PKCS#1 v1.5 signatures are deterministic, so two implementations can be compared byte for
  // byte. The -A option keeps the base64 on one line, as CalcHash returns it.
  const std::string theirs = fxtest::RunCapture("openssl dgst -sha1 -sign '" + fxtest::PkiFile("cliente-key.pem") +
                                                "' '" + dados + "' | openssl base64 -A");
  EXPECT_EQ(ours, theirs);
  EXPECT_TRUE(ssl_.ValidarHash(chave, dgstSHA1, platform::crypto::Encoding::FromBase64(ours), true));
  EXPECT_FALSE(ssl_.ValidarHash(chave + "0", dgstSHA1, platform::crypto::Encoding::FromBase64(ours), true));

  // A certificate read from a document is no signing source.
  TDFeSSL publico;
  publico.SetSSLCryptLib(cryWinCrypt);
  ASSERT_TRUE(publico.CarregarCertificadoPublico(ssl_.DadosCertificado().DERBase64));
  // The serial is read from the certificate's own data; it does not become the facade's
  // NumeroSerie source, which is why signing below still finds none.
  EXPECT_EQ(publico.DadosCertificado().NumeroSerie, "8F1A2B3C4D5E6F70");
  EXPECT_EQ(MensagemDe([&] { (void)publico.CalcHash(chave, dgstSHA1, outBase64, true); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
}

TEST_F(TDFeSSLTest, DocumentCnpjAgainstCertificate) {
  ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
  ssl_.SetSenha("1234");
  // The first eight characters must match the certificate's, so 11222333000262 passes while
  // 11444777000161, with valid check digits, is refused. Letters count as their character code
  // minus 48: for 11222333ABCD the weighted sum 354 leaves 2 modulo 11, giving 9, then 447 leaves
  // 7, giving 4, hence 94 passes and 95 fails.
  struct Caso {
    const char* cnpj;
    const char* erro;
  } casos[] = {
      {"11.222.333/0001-81", ""},
      {"11222333000262", ""},     // another branch of the same company
      {"12345678909", ""},        // a CPF is not compared
      {"11222333000182", "Erro CNPJ Documento: Dígito verificador do CNPJ inválido"},
      {"11.222.333/ABCD-94", ""},  // a branch numbered with letters
      {"11222333ABCD95", "Erro CNPJ Documento: Dígito verificador do CNPJ inválido"},
      {"11444777000161", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
  };
  for (const auto& c : casos) EXPECT_EQ(MensagemDe([&] { ssl_.ValidarCNPJCertificado(c.cnpj); }), c.erro) << c.cnpj;
}
