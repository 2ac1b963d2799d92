/*
 * Encrypts short secrets for storage with AES-256-GCM and decrypts them again. A stored value is a
 * prefix followed by the Base64 of nonce, ciphertext and tag, in that order; Encrypt builds this
 * layout and Decrypt cuts it up by the same constants, so both must change together. NewContext
 * prepares the cipher for either direction. In Decrypt, an altered, truncated or foreign value
 * ends in Refuse, and plaintext is handed out after the tag has been confirmed.
 */
#include "platform/crypto/SecretCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/Random.h"

namespace platform::crypto {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const noexcept { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Plain bytes that pass through a scratch buffer are wiped when it goes.
struct Scratch {
  std::string bytes;
  ~Scratch() {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  }
};

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* U(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

[[noreturn]] void Refuse() {
  // One text for every refusal: which check failed tells an attacker nothing
  // useful, and nothing of the value is repeated.
  throw CryptoError(CryptoError::Kind::SecretData, "segredo gravado ilegível (alterado, truncado ou de outra chave)");
}

// Returns a context ready for data. The order matters: the cipher is chosen first, then the nonce
// length, and the key and nonce come last, when the context knows how many bytes to read from each
// pointer.
Ctx NewContext(bool encrypt, const SecretText& key, const std::string& nonce) {
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError(CryptoError::Kind::Library, "no cipher context");
  const auto init = encrypt ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
  if (init(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      init(ctx.get(), nullptr, nullptr, U(key.Reveal()), U(nonce)) != 1)
    throw CryptoError(CryptoError::Kind::UnsupportedAlgorithm, "AES-256-GCM unavailable");
  return ctx;
}

}  // namespace

SecretCipher::SecretCipher(const SecretText& key) : key_(key) {
  // OpenSSL receives the key as a bare pointer without a length, so its size is settled here once
  // for both directions.
  if (key_.Reveal().size() != kKeySize)
    throw CryptoError(CryptoError::Kind::SecretKey, "a chave de segredos deve ter 32 bytes");
}

SecretText SecretCipher::KeyFromBase64(std::string_view text) {
  // The decoded key sits in a Scratch so that it is wiped on the throwing path as well.
  Scratch bytes{Encoding::FromBase64(text)};
  if (bytes.bytes.size() != kKeySize)
    throw CryptoError(CryptoError::Kind::SecretKey, "a chave de segredos deve ser Base64 de 32 bytes");
  return SecretText(bytes.bytes);
}

bool SecretCipher::IsEncrypted(std::string_view stored) noexcept {
  // Taking substr from position 0 shortens itself to the text available, so a value shorter than
  // the prefix compares unequal and nothing is thrown.
  return stored.substr(0, kPrefix.size()) == kPrefix;
}

std::string SecretCipher::Encrypt(const SecretText& plain) const {
  // GCM requires a different nonce for each message under one key, so a fresh one is drawn here;
  // equal secrets therefore produce different stored texts.
  std::string nonce(kNonceSize, '\0');
  if (!Random::Fill(nonce.data(), nonce.size()))
    throw CryptoError(CryptoError::Kind::Library, "no random bytes for the secret's nonce");
  Ctx ctx = NewContext(true, key_, nonce);
  const std::string& in = plain.Reveal();
  std::string out = nonce;
  // A 5-byte secret takes 12 + 5 + 16 = 33 bytes: nonce at 0 to 11, ciphertext at 12 to 16, tag at
  // 17 to 32. Base64 turns that into 44 characters.
  out.resize(kNonceSize + in.size() + kTagSize);
  int len = 0, fin = 0;
  // An empty secret skips the update, but the final call still produces a tag over nothing.
  if ((!in.empty() && EVP_EncryptUpdate(ctx.get(), U(out) + kNonceSize, &len, U(in), static_cast<int>(in.size())) != 1) ||
      EVP_EncryptFinal_ex(ctx.get(), U(out) + kNonceSize + len, &fin) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          U(out) + kNonceSize + in.size()) != 1)
    throw CryptoError(CryptoError::Kind::Library, "the secret could not be encrypted");
  return std::string(kPrefix) + Encoding::Base64(out);
}

SecretText SecretCipher::Decrypt(std::string_view stored) const {
  // The prefix test comes first because the substr below relies on the text being at least that
  // long.
  if (!IsEncrypted(stored) || stored.size() > kMaxStoredSize) Refuse();
  const std::string_view payload = stored.substr(kPrefix.size());
  const std::string raw = Encoding::FromBase64(payload);
  // The decoder skips stray characters; only the exact text this class writes
  // is accepted, so a stored value has one spelling.
  if (Encoding::Base64(raw) != payload || raw.size() < kNonceSize + kTagSize) Refuse();
  const std::string nonce = raw.substr(0, kNonceSize);
  std::string tag = raw.substr(raw.size() - kTagSize);
  const std::size_t n = raw.size() - kNonceSize - kTagSize;
  Ctx ctx = NewContext(false, key_, nonce);
  Scratch plain{std::string(n, '\0')};
  int len = 0, fin = 0;
  if (n > 0 && EVP_DecryptUpdate(ctx.get(), U(plain.bytes), &len, U(raw) + kNonceSize, static_cast<int>(n)) != 1)
    Refuse();
  // The expected tag must be set before the final call, which does the comparison. Until that
  // succeeds the bytes in plain are unconfirmed, and on refusal Scratch wipes them.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), U(tag)) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), U(plain.bytes) + len, &fin) != 1)
    Refuse();
  return SecretText(plain.bytes);
}

}  // namespace platform::crypto
