/*
 * Checks a signature stored apart from the data it covers. VerifyFile loads the key, the data and
 * the signature into memory through ReadFile, then passes them to Verify, which parses the PEM
 * key, picks the digest by key type and runs one OpenSSL verification. Key trouble leaves as a
 * CryptoError, while unreadable data and a mismatch come back as false.
 */
#include "platform/crypto/DetachedSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/OpenSslLiberar.h"

namespace platform::crypto {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

bool ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is compared before the file is opened, so an oversized file is not loaded. With a
  // limit of 65536, a file of 65536 bytes passes and one of 65537 is refused.
  if (ec || size > maxBytes || !std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool DetachedSignature::Verify(std::string_view data, std::string_view signature, std::string_view publicKeyPem) {
  // The memory BIO reads the caller's PEM text in place, so that text must outlive the BIO.
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())));
  if (!bio) throw CryptoError(CryptoError::Kind::Library, "cannot read the public key");
  std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key) throw CryptoError(CryptoError::Kind::Library, "the public key is not a PEM public key");
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx) throw CryptoError(CryptoError::Kind::Library, "out of memory");
  const int type = EVP_PKEY_get_base_id(key.get());
  // Ed25519 and Ed448 hash internally, and OpenSSL refuses an explicit digest for them, hence the
  // null below.
  const bool raw = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, raw ? nullptr : EVP_sha256(), nullptr, key.get()) != 1)
    throw CryptoError(CryptoError::Kind::UnsupportedAlgorithm, "the public key's algorithm cannot verify signatures");
  // The one-shot call is needed because the Ed25519 and Ed448 keys do not support the update and
  // final steps.
  const int r = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                 reinterpret_cast<const unsigned char*>(data.data()), data.size());
  // Zero means a mismatch and a negative value another error, such as a malformed signature; both
  // become false.
  return r == 1;
}

bool DetachedSignature::VerifyFile(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                                   const std::filesystem::path& publicKeyFile, std::uintmax_t maxBytes) {
  std::string data, signature, key;
  // The key is read first, so a missing key throws even when the data file is missing too.
  if (!ReadFile(publicKeyFile, 64 * 1024, key))
    throw CryptoError(CryptoError::Kind::StoreIo, "cannot read the public key file " + publicKeyFile.string());
  if (!ReadFile(file, maxBytes, data) || !ReadFile(signatureFile, 64 * 1024, signature)) return false;
  return Verify(data, signature, key);
}

}  // namespace platform::crypto
