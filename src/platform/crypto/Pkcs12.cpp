/*
 * Reads PKCS#12 containers into a key, its certificate and the remaining certificates, and writes
 * them back. Open decodes the outer structure, checks the integrity code, decrypts the contents,
 * then moves the resulting OpenSSL objects into owning wrappers. Errors are sorted by the text on
 * OpenSSL's error queue, so the queue is cleared at the start and drained at each failure.
 */
#include "platform/crypto/Pkcs12.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Providers.h"
#include "platform/crypto/SecretText.h"

namespace platform::crypto {

namespace {

struct P12Free {
  void operator()(PKCS12* p) const { PKCS12_free(p); }
};
// Releases the certificates still in the stack as well as the stack itself.
struct CertStackFree {
  void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
using P12Ptr = std::unique_ptr<PKCS12, P12Free>;

// Empty passwords were written either as an empty string or as no password at
// all; both forms are tried, as OpenSSL's own tools do.
bool MacAccepts(PKCS12* p12, const char* pass) {
  // The length -1 makes OpenSSL measure the NUL-terminated password itself.
  if (PKCS12_verify_mac(p12, pass, -1) == 1) return true;
  if (pass && *pass == '\0' && PKCS12_verify_mac(p12, nullptr, 0) == 1) return true;
  return false;
}

}  // namespace

Pkcs12Content Pkcs12::Open(std::string_view data, std::string_view password, bool requireKey) {
  Providers::Ensure();
  // Errors left by earlier calls could contain "unsupported" and turn a wrong password into the
  // wrong kind of exception.
  ERR_clear_error();
  // The decoder advances the pointer it is given, so it gets a local one.
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  P12Ptr p12(data.empty() ? nullptr : d2i_PKCS12(nullptr, &p, static_cast<long>(data.size())));
  if (!p12) {
    Providers::TakeErrors();
    throw CryptoError(CryptoError::Kind::NotPkcs12, "not a PKCS#12 structure");
  }
  // A NUL-terminated copy that is wiped when this routine leaves.
  SecretText pass(password);
  const char* cpass = pass.Reveal().c_str();
  if (PKCS12_mac_present(p12.get()) && !MacAccepts(p12.get(), cpass)) {
    const std::string why = Providers::TakeErrors();
    // An unavailable digest makes the check fail just as a wrong password does; the queued text
    // tells the two apart.
    if (why.find("unsupported") != std::string::npos)
      throw CryptoError(CryptoError::Kind::UnsupportedAlgorithm, "PKCS#12 integrity algorithm unavailable: " + why);
    throw CryptoError(CryptoError::Kind::WrongPassword, "wrong PKCS#12 password");
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  int ok = PKCS12_parse(p12.get(), cpass, &key, &cert, &ca);
  // A container without an integrity code skips MacAccepts, and one accepted there with a null
  // password still needs that form for decryption, so an empty password gets a second attempt with
  // null.
  if (!ok && password.empty()) {
    Providers::TakeErrors();
    ok = PKCS12_parse(p12.get(), nullptr, &key, &cert, &ca);
  }
  if (!ok) {
    const std::string why = Providers::TakeErrors();
    if (why.find("unsupported") != std::string::npos || why.find("decoder") != std::string::npos)
      throw CryptoError(CryptoError::Kind::UnsupportedAlgorithm, "PKCS#12 cipher unavailable: " + why);
    throw CryptoError(CryptoError::Kind::WrongPassword, "PKCS#12 contents refuse the password: " + why);
  }
  Pkcs12Content content;
  content.key = PrivateKey::Adopt(key);
  content.certificate = Certificate::Adopt(cert);
  // Shifting takes a certificate out of the stack, so the deleter does not release it again, and
  // the file's order is kept.
  std::unique_ptr<STACK_OF(X509), CertStackFree> others(ca);
  if (others) {
    while (sk_X509_num(others.get()) > 0) content.others.push_back(Certificate::Adopt(sk_X509_shift(others.get())));
  }
  // Without a key, parsing singles out no certificate and leaves them all in the stack.
  // Certificates A, B, C then become certificate A with others B and C, so A is not listed twice.
  if (content.certificate.Empty() && !content.others.empty()) {
    content.certificate = content.others.front();
    content.others.erase(content.others.begin());
  }
  if (requireKey && (content.key.Empty() || content.certificate.Empty()))
    throw CryptoError(CryptoError::Kind::NoPrivateKey, "no certificate with its private key in the PKCS#12 data");
  return content;
}

std::string Pkcs12::Export(const Pkcs12Content& content, std::string_view password) {
  Providers::Ensure();
  std::unique_ptr<STACK_OF(X509), CertStackFree> ca(sk_X509_new_null());
  for (const auto& c : content.others) {
    // The stack's deleter releases one reference per certificate; this extra one keeps the
    // caller's certificates alive.
    X509_up_ref(c.Get());
    sk_X509_push(ca.get(), c.Get());
  }
  SecretText pass(password);
  P12Ptr p12(PKCS12_create(pass.Reveal().c_str(), nullptr, content.key.Get(), content.certificate.Get(), ca.get(),
                           NID_aes_256_cbc, NID_aes_256_cbc, 0, 0, 0));
  if (!p12) throw CryptoError(CryptoError::Kind::Library, "PKCS12_create: " + Providers::TakeErrors());
  // A null output pointer makes i2d_PKCS12 allocate the buffer, which belongs to this routine and
  // is freed after the copy.
  unsigned char* out = nullptr;
  const int len = i2d_PKCS12(p12.get(), &out);
  if (len <= 0) throw CryptoError(CryptoError::Kind::Library, "i2d_PKCS12: " + Providers::TakeErrors());
  std::string bytes(reinterpret_cast<char*>(out), static_cast<size_t>(len));
  OPENSSL_free(out);
  return bytes;
}

}  // namespace platform::crypto
