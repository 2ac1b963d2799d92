/*
 * Opens PKCS#12 fixtures and checks what comes out of them: the private key, the certificate, the
 * certificates beside it, or the kind of error when opening fails. The later tests take only the
 * certificate from that result and compare its names, thumbprint, serial, SAN values and dates
 * with fixed values or with what the openssl command line prints. The tests share nothing but the
 * fixture folder, prepared on the first path lookup, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "TestPki.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/crypto/Providers.h"

using namespace platform::crypto;

namespace {
// Reads the whole fixture into memory and opens it from there. Exceptions pass through, so a file
// that cannot be read or opened fails the calling test.
Pkcs12Content Open(const char* file, const char* pass, bool requireKey = true) {
  return Pkcs12::Open(fxtest::ReadFileBytes(fxtest::PkiFile(file)), pass, requireKey);
}
}  // namespace

TEST(Pkcs12Test, OpensModernAndLegacyExports) {
  // Stops here when the legacy provider is absent, so that its absence is reported as such and not
  // as a failure to open a file.
  ASSERT_TRUE(Providers::LegacyAvailable());
  for (const char* file : {"cliente.pfx", "cliente-legacy.pfx"}) {
    const auto c = Open(file, "1234");
    EXPECT_FALSE(c.key.Empty()) << file;
    EXPECT_EQ(c.certificate.SerialHex(), "8F1A2B3C4D5E6F70") << file;
    // Fatal on purpose: the next line reads element 0, which an empty list does not have.
    ASSERT_EQ(c.others.size(), 1u) << file;  // the CA came along
    EXPECT_NE(c.others[0].SubjectText().find("CN=AC TESTE RFB v5"), std::string::npos);
  }
}

TEST(Pkcs12Test, FailuresByKind) {
  struct Case {
    // Holds the file's bytes rather than its name, so that empty input can stand in the table
    // without a file.
    std::string data;
    const char* pass;
    bool requireKey;
    CryptoError::Kind kind;
  } cases[] = {
      {fxtest::ReadFileBytes(fxtest::PkiFile("cliente.pfx")), "4321", true, CryptoError::Kind::WrongPassword},
      {fxtest::ReadFileBytes(fxtest::PkiFile("cliente-legacy.pfx")), "", true, CryptoError::Kind::WrongPassword},
      {fxtest::ReadFileBytes(fxtest::PkiFile("lixo.pfx")), "1234", true, CryptoError::Kind::NotPkcs12},
      {"", "1234", true, CryptoError::Kind::NotPkcs12},
      {fxtest::ReadFileBytes(fxtest::PkiFile("semchave.pfx")), "1234", true, CryptoError::Kind::NoPrivateKey},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    try {
      (void)Pkcs12::Open(cases[i].data, cases[i].pass, cases[i].requireKey);
      // Not fatal, so the remaining cases still run. An exception of another type is not caught
      // here and ends the test.
      ADD_FAILURE() << "case " << i << " opened";
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.kind(), cases[i].kind) << "case " << i << ": " << e.what();
    }
  }
  // Without the key requirement a certificate-only file is a certificate.
  const auto bare = Open("semchave.pfx", "1234", false);
  EXPECT_TRUE(bare.key.Empty());
  EXPECT_EQ(bare.certificate.SerialHex(), "8F1A2B3C4D5E6F70");
}

TEST(Pkcs12Test, ExportOpensAgainWithItsPassword) {
  const auto c = Open("cliente.pfx", "1234");
  const std::string pfx = Pkcs12::Export(c, "nova");
  const auto back = Pkcs12::Pkcs12::Open(pfx, "nova", true);
  EXPECT_EQ(back.certificate.Der(), c.certificate.Der());
  // The export is bound to the new password alone; the source file's password must not open it.
  // Any error kind will do here.
  EXPECT_THROW((void)Pkcs12::Open(pfx, "1234", true), CryptoError);
}

TEST(CertificateTest, FieldsMatchTheCommandLineView) {
  const auto c = Open("cliente.pfx", "1234").certificate;
  EXPECT_EQ(c.SubjectText(), "C=BR, O=ICP-Brasil, OU=Teste, CN=RAZAO SOCIAL:11222333000181");
  EXPECT_EQ(c.IssuerText(), "C=BR, O=ICP-Brasil, OU=Teste, CN=AC TESTE RFB v5");
  const std::string fp = fxtest::RunCapture("openssl x509 -noout -fingerprint -sha1 -in '" +
                                            fxtest::PkiFile("cliente-cert.pem") + "'");
  std::string expected;
  // Keeps only the hexadecimal digits after the equals sign, so "label=AB:CD" and a line break
  // become "ABCD". The label has to go first, since its own letters A to F would pass the filter.
  for (char ch : fp.substr(fp.find('=') + 1))
    if (std::isxdigit(static_cast<unsigned char>(ch))) expected += ch;
  EXPECT_EQ(c.ThumbprintSha1(), expected);
  // The fallback "?" turns a missing value into a readable mismatch instead of an access to an
  // empty optional.
  EXPECT_EQ(c.OtherNameValue("2.16.76.1.3.3").value_or("?"), "11222333000181");
  EXPECT_FALSE(c.OtherNameValue("2.16.76.1.3.1").has_value());
  const std::string der = c.Der();
  const auto again = Certificate::FromDer(der);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->SerialHex(), c.SerialHex());
  // Bytes that are no certificate give an empty optional here, not an exception.
  EXPECT_FALSE(Certificate::FromDer("not a certificate").has_value());
}

TEST(CertificateTest, SerialsAndDates) {
  const auto person = Open("pessoa.pfx", "1234").certificate;
  EXPECT_EQ(person.SerialHex(), "0A0201");
  EXPECT_EQ(person.OtherNameValue("2.16.76.1.3.1").value_or("?"), "0101198012345678909");
  EXPECT_EQ(Open("outro.pfx", "abcd").certificate.SerialHex(), "01");
  EXPECT_FALSE(Open("outro.pfx", "abcd").certificate.OtherNameValue("2.16.76.1.3.3").has_value());  // no SAN at all

  const auto expired = Open("vencido.pfx", "1234").certificate;
  EXPECT_EQ(expired.NotBeforeUnix(), 1577836800);  // 2020-01-01 00:00:00 UTC
  EXPECT_EQ(expired.NotAfterUnix(), 1609459200);   // 2021-01-01 00:00:00 UTC
  // One moment inside the period, then one second past its end and one second before its start.
  // The two limits themselves are not tried.
  EXPECT_TRUE(expired.ValidAt(1600000000));
  EXPECT_FALSE(expired.ValidAt(1609459201));
  EXPECT_FALSE(expired.ValidAt(1577836799));
}
