/*
 * Checks digests against known vectors and RSA signatures against the openssl command line, with
 * keys and certificates taken from PKCS#12 fixtures. A digest can be computed from a string or a
 * stream, and both must agree. Signing and verifying read streams, so each call gets a new one
 * over the text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestPki.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/Pkcs12.h"

using namespace platform::crypto;

TEST(DigestTest, KnownVectors) {
  struct Case {
    DigestAlgorithm alg;
    const char* hex;
  } cases[] = {
      {DigestAlgorithm::MD5, "900150983CD24FB0D6963F7D28E17F72"},
      {DigestAlgorithm::SHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {DigestAlgorithm::SHA256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {DigestAlgorithm::MD4, "A448017AAF21D8525FC10AE87AA6729D"},  // legacy provider
  };
  for (const auto& c : cases) EXPECT_EQ(Encoding::HexUpper(Digest::Compute(c.alg, "abc")), c.hex) << Digest::Name(c.alg);
}

TEST(DigestTest, StreamLongerThanOneBlockMatchesOneShot) {
  // Makes 65553 bytes: two runs of 32768 and a tail of 17, so a reader working in blocks of 32768
  // ends on a partial one.
  std::string data(32768 * 2 + 17, '\0');
  // The product is cut to one byte and runs through all 256 values, zero included, so code that
  // stops at a zero byte would give another digest.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
  std::istringstream in(data);
  EXPECT_EQ(Digest::Compute(DigestAlgorithm::SHA512, in), Digest::Compute(DigestAlgorithm::SHA512, data));
}

TEST(DigestTest, UnavailableDigestIsReportedByKind) {
  // MD2 is not built into the OpenSSL of this platform.
  if (Digest::Available(DigestAlgorithm::MD2)) GTEST_SKIP() << "MD2 available here";
  try {
    (void)Digest::Compute(DigestAlgorithm::MD2, "abc");
    // Reached only if no exception came: an unavailable digest must throw, not return an empty
    // result.
    FAIL();
  } catch (const CryptoError& e) {
    EXPECT_EQ(e.kind(), CryptoError::Kind::UnsupportedAlgorithm);
  }
}

TEST(DigestTest, SignatureMatchesCommandLineAndVerifies) {
  const auto content = Pkcs12::Open(fxtest::ReadFileBytes(fxtest::PkiFile("cliente.pfx")), "1234", true);
  const std::string data = "<SignedInfo>dados</SignedInfo>";
  // The signature covers the exact bytes, so the text is written in binary without a final line
  // break, and the inner block closes the file before openssl reads it.
  const std::string dataFile = std::string(FX_TEST_TMP) + "/digest-sign-data.bin";
  { std::ofstream(dataFile, std::ios::binary) << data; }
  for (auto [alg, name] : {std::pair{DigestAlgorithm::SHA1, "sha1"}, std::pair{DigestAlgorithm::SHA256, "sha256"}}) {
    std::istringstream in(data);
    const std::string ours = Digest::Sign(alg, content.key, in);
    EXPECT_EQ(ours.size(), 256u);  // 2048-bit key, most significant byte first
    const std::string theirs = fxtest::RunCapture(std::string("openssl dgst -") + name + " -sign '" +
                                                  fxtest::PkiFile("cliente-key.pem") + "' '" + dataFile + "'");
    // Comparing byte for byte works because RSA with PKCS#1 v1.5 padding, the default of openssl
    // dgst, takes no random data.
    EXPECT_EQ(ours, theirs) << name;
    std::istringstream again(data);
    EXPECT_TRUE(Digest::Verify(alg, content.certificate, again, ours));
    std::istringstream changed(data + " ");
    EXPECT_FALSE(Digest::Verify(alg, content.certificate, changed, ours));
    std::string flipped = ours;
    // Flips one bit and keeps the length at 256, so the refusal has to come from the signature's
    // content and not from its size.
    flipped[100] ^= 1;
    std::istringstream same(data);
    EXPECT_FALSE(Digest::Verify(alg, content.certificate, same, flipped));
  }
}

TEST(DigestTest, KeyMatchesOnlyItsCertificate) {
  const auto cli = Pkcs12::Open(fxtest::ReadFileBytes(fxtest::PkiFile("cliente.pfx")), "1234", true);
  const auto other = Pkcs12::Open(fxtest::ReadFileBytes(fxtest::PkiFile("outro.pfx")), "abcd", true);
  EXPECT_TRUE(Digest::KeyMatches(cli.certificate, cli.key));
  EXPECT_FALSE(Digest::KeyMatches(cli.certificate, other.key));
}
