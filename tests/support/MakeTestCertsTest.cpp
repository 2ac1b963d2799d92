// scripts/make-test-certs: the certificates later tests rely on open and say what they should.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The same folder TestCertsDir() gives, so the files checked here are the ones the HTTPS tests run
// on.
const std::string kDir = std::string(FX_TEST_TMP) + "/test-certs";

// Owns what PKCS12_parse hands out. The chain is a plain pointer because the parser fills it
// through its address; the destructor frees the stack together with its certificates. Use a fresh
// object for each parse, as the parser appends to a chain already there.
struct Pkcs12Parts {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, &X509_free};
  STACK_OF(X509)* chain = nullptr;
  ~Pkcs12Parts() { sk_X509_pop_free(chain, X509_free); }
};

// Parses a PKCS#12 file; false when the password or the encryption is refused.
bool OpenPkcs12(const std::string& path, const char* password, Pkcs12Parts& parts) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "rb"), &BIO_free);
  if (!bio) return false;
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(bio.get(), nullptr), &PKCS12_free);
  if (!p12) return false;
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  const bool ok = PKCS12_parse(p12.get(), password, &key, &cert, &parts.chain) == 1;
  parts.key.reset(key);
  parts.cert.reset(cert);
  // A refused password leaves entries in OpenSSL's error queue, which a later check of that queue
  // could take for its own.
  ERR_clear_error();
  return ok;
}

// Null when the file does not open or holds no PEM certificate, so callers assert the result
// before using it.
std::unique_ptr<X509, decltype(&X509_free)> ReadPem(const std::string& path) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "rb"), &BIO_free);
  return {bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free};
}

// The text of the subjectAltName otherName with that OID, or "" when absent.
std::string OtherName(X509* cert, const char* oid) {
  std::string value;
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  char buf[64];
  // Without the extension, names is null and its count is -1, so the loop does not run and "" is
  // returned.
  for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    if (name->type != GEN_OTHERNAME) continue;
    OBJ_obj2txt(buf, sizeof buf, name->d.otherName->type_id, 1);
    if (std::string(buf) != oid) continue;
    const ASN1_TYPE* v = name->d.otherName->value;
    // The value is a union, read as a string only for these three types; another type under the
    // same OID adds no text.
    if (v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_UTF8STRING || v->type == V_ASN1_OCTET_STRING)
      value.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(v->value.asn1_string)),
                   static_cast<std::size_t>(ASN1_STRING_length(v->value.asn1_string)));
  }
  GENERAL_NAMES_free(names);
  return value;
}

class MakeTestCertsTest : public ::testing::Test {
 protected:
  // The script runs once for the suite. Its status is kept for SetUp, whose fatal assertion stops
  // the body of each case when the script failed.
  static void SetUpTestSuite() {
    const std::string command = std::string(FX_SOURCE_ROOT) + "/scripts/make-test-certs '" + kDir + "'";
    status_ = std::system(command.c_str());
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << "scripts/make-test-certs failed"; }
  static int status_;
};
int MakeTestCertsTest::status_ = -1;

}  // namespace

TEST_F(MakeTestCertsTest, ClientPkcs12OpensWithItsPasswordOnly) {
  Pkcs12Parts parts;
  ASSERT_TRUE(OpenPkcs12(kDir + "/client.p12", "1234", parts));
  ASSERT_TRUE(parts.key && parts.cert);
  EXPECT_EQ(EVP_PKEY_get_bits(parts.key.get()), 2048);
  EXPECT_EQ(X509_check_private_key(parts.cert.get(), parts.key.get()), 1);
  EXPECT_EQ(sk_X509_num(parts.chain), 1);  // the CA travels along

  char cn[128] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(parts.cert.get()), NID_commonName, cn, sizeof cn);
  EXPECT_STREQ(cn, "RAZAO SOCIAL:11222333000181");
  // BN_bn2hex writes whole bytes in capitals, hence the leading 0 in the expected text.
  // OPENSSL_free is a macro and cannot be passed as a deleter, so a lambda wraps it.
  std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(ASN1_INTEGER_to_BN(X509_get0_serialNumber(parts.cert.get()), nullptr),
                                                     &BN_free);
  std::unique_ptr<char, void (*)(char*)> hex(BN_bn2hex(serial.get()), [](char* p) { OPENSSL_free(p); });
  EXPECT_STREQ(hex.get(), "0A1B2C3D4E5F");
  EXPECT_EQ(OtherName(parts.cert.get(), "2.16.76.1.3.3"), "11222333000181");
  EXPECT_EQ(OtherName(parts.cert.get(), "2.16.76.1.3.4").size(), 51u);

  Pkcs12Parts wrong;
  EXPECT_FALSE(OpenPkcs12(kDir + "/client.p12", "4321", wrong));
}

TEST_F(MakeTestCertsTest, LegacyExportNeedsTheLegacyAlgorithms) {
  Pkcs12Parts parts;
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  // Loading a provider by hand turns off the automatic loading of the default one, so that one
  // must be loaded explicitly too.
  OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
  ASSERT_NE(legacy, nullptr);
  EXPECT_TRUE(OpenPkcs12(kDir + "/client-legacy.p12", "1234", parts));
  ASSERT_TRUE(parts.cert);
  EXPECT_EQ(OtherName(parts.cert.get(), "2.16.76.1.3.3"), "11222333000181");
  OSSL_PROVIDER_unload(legacy);
  OSSL_PROVIDER_unload(base);
}

TEST_F(MakeTestCertsTest, ServerCertificateFitsTheLoopbackPeers) {
  auto ca = ReadPem(kDir + "/ca.pem");
  auto server = ReadPem(kDir + "/server.pem");
  ASSERT_TRUE(ca && server);
  EXPECT_EQ(X509_check_ip_asc(server.get(), "127.0.0.1", 0), 1);
  EXPECT_EQ(X509_check_host(server.get(), "localhost", 0, 0, nullptr), 1);
  // The issuer goes first. This compares names and key identifiers; it does not verify the
  // signature.
  EXPECT_EQ(X509_check_issued(ca.get(), server.get()), X509_V_OK);
  struct stat st {};
  ASSERT_EQ(stat((kDir + "/client.key").c_str(), &st), 0);
  // The mask keeps the bits of group and others: mode 0600 gives 0, while 0640 would give 040 and
  // fail.
  EXPECT_EQ(st.st_mode & 077, 0u) << "a private key readable by others";
}

TEST_F(MakeTestCertsTest, SecondRunKeepsTheFiles) {
  struct stat before {}, after {};
  ASSERT_EQ(stat((kDir + "/client.p12").c_str(), &before), 0);
  const std::string command = std::string(FX_SOURCE_ROOT) + "/scripts/make-test-certs '" + kDir + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(stat((kDir + "/client.p12").c_str(), &after), 0);
  // A file replaced by a new one would show another inode, one rewritten in place another
  // modification time. Test programs share this folder and each may run the script, so a later run
  // must not swap certificates already in use.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}
