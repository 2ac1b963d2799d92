/*
 * Computes digests, and signs and verifies streams, through OpenSSL's EVP interface. The stream
 * operations share one path: Fetch loads the providers and proves the algorithm exists, a context
 * is initialised, ForEachBlock feeds it the stream, and a final call yields the result. Failures
 * pass through Fail, which moves the queued OpenSSL errors into the exception text. Operations
 * whose negative answer is an ordinary result drain that queue themselves, so old errors do not
 * surface in a later message.
 */
#include "platform/crypto/Digest.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/OpenSslLiberar.h"
#include "platform/crypto/Providers.h"

namespace platform::crypto {

namespace {

constexpr size_t kBlock = 32768;

struct MdFree {
  void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};
using MdPtr = std::unique_ptr<EVP_MD, MdFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Providers must be loaded before the fetch, or legacy digests would not be found. The returned
// pointer owns the fetched digest, so callers keep it for as long as they use it directly.
MdPtr Fetch(DigestAlgorithm alg) {
  Providers::Ensure();
  MdPtr md(EVP_MD_fetch(nullptr, Digest::Name(alg), nullptr));
  if (!md) {
    Providers::TakeErrors();
    throw CryptoError(CryptoError::Kind::UnsupportedAlgorithm, std::string("digest unavailable: ") + Digest::Name(alg));
  }
  return md;
}

[[noreturn]] void Fail(const char* what) {
  throw CryptoError(CryptoError::Kind::Library, std::string(what) + ": " + Providers::TakeErrors());
}

// Passes the stream to fn in pieces. A stream of 70000 bytes gives blocks of 32768, 32768 and
// 4464; the last read sets the end and fail flags, yet gcount still reports its 4464 bytes, so the
// count is examined before the loop tests the stream again. When the length is an exact multiple
// of the block, the extra read returns 0 bytes and fn is not called.
template <typename Fn>
void ForEachBlock(std::istream& in, Fn&& fn) {
  std::vector<char> buf(kBlock);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    const std::streamsize got = in.gcount();
    if (got > 0) fn(buf.data(), static_cast<size_t>(got));
  }
}

}  // namespace

const char* Digest::Name(DigestAlgorithm alg) {
  switch (alg) {
    case DigestAlgorithm::MD2: return "MD2";
    case DigestAlgorithm::MD4: return "MD4";
    case DigestAlgorithm::MD5: return "MD5";
    case DigestAlgorithm::SHA1: return "SHA1";
    case DigestAlgorithm::SHA256: return "SHA256";
    case DigestAlgorithm::SHA512: return "SHA512";
    case DigestAlgorithm::RIPEMD160: return "RIPEMD160";
  }
  // Reached for a value outside the enumeration.
  return "";
}

bool Digest::Available(DigestAlgorithm alg) {
  Providers::Ensure();
  MdPtr md(EVP_MD_fetch(nullptr, Name(alg), nullptr));
  // A failed fetch queues an error, which is dropped here because absence is a normal answer.
  Providers::TakeErrors();
  return md != nullptr;
}

std::string Digest::Compute(DigestAlgorithm alg, std::istream& in) {
  MdPtr md = Fetch(alg);
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1) Fail("EVP_DigestInit_ex");
  ForEachBlock(in, [&](const char* p, size_t n) {
    if (EVP_DigestUpdate(ctx.get(), p, n) != 1) Fail("EVP_DigestUpdate");
  });
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) Fail("EVP_DigestFinal_ex");
  // The output holds raw digest bytes, so the length is passed explicitly: a digest may contain
  // zero bytes.
  return std::string(reinterpret_cast<char*>(out), len);
}

std::string Digest::Compute(DigestAlgorithm alg, std::string_view bytes) {
  MdPtr md = Fetch(alg);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &len, md.get(), nullptr) != 1) Fail("EVP_Digest");
  return std::string(reinterpret_cast<char*>(out), len);
}

std::string Digest::Sign(DigestAlgorithm alg, const PrivateKey& key, std::istream& in) {
  if (key.Empty()) throw CryptoError(CryptoError::Kind::NoPrivateKey, "no private key");
  Fetch(alg);  // reports an unavailable digest with its own kind
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestSignInit_ex(ctx.get(), nullptr, Name(alg), nullptr, nullptr, key.Get(), nullptr) != 1)
    Fail("EVP_DigestSignInit_ex");
  ForEachBlock(in, [&](const char* p, size_t n) {
    if (EVP_DigestSignUpdate(ctx.get(), p, n) != 1) Fail("EVP_DigestSignUpdate");
  });
  size_t len = 0;
  // With a null buffer this call reports the largest size the signature can take and leaves the
  // context usable for the real call below.
  if (EVP_DigestSignFinal(ctx.get(), nullptr, &len) != 1) Fail("EVP_DigestSignFinal");
  std::string sig(len, '\0');
  if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len) != 1)
    Fail("EVP_DigestSignFinal");
  // The second call stores the true length, which for some key types, such as EC, can be shorter
  // than the maximum, so the surplus is cut off.
  sig.resize(len);
  return sig;
}

bool Digest::Verify(DigestAlgorithm alg, const Certificate& cert, std::istream& in, std::string_view signature) {
  EVP_PKEY* pub = cert.Empty() ? nullptr : X509_get0_pubkey(cert.Get());
  // An empty certificate, or one whose key cannot be decoded, throws instead of returning false,
  // since no comparison took place.
  if (!pub) Fail("X509_get0_pubkey");
  Fetch(alg);
  MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit_ex(ctx.get(), nullptr, Name(alg), nullptr, nullptr, pub, nullptr) != 1)
    Fail("EVP_DigestVerifyInit_ex");
  ForEachBlock(in, [&](const char* p, size_t n) {
    if (EVP_DigestVerifyUpdate(ctx.get(), p, n) != 1) Fail("EVP_DigestVerifyUpdate");
  });
  const int rc = EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                       signature.size());
  Providers::TakeErrors();  // a mismatch leaves an error on the queue; it is the answer, not a failure
  return rc == 1;
}

// Compares the public part of the key with the certificate's public key; an empty argument on
// either side gives false before OpenSSL is called.
bool Digest::KeyMatches(const Certificate& cert, const PrivateKey& key) {
  if (cert.Empty() || key.Empty()) return false;
  const bool ok = X509_check_private_key(cert.Get(), key.Get()) == 1;
  Providers::TakeErrors();
  return ok;
}

}  // namespace platform::crypto
