#pragma once
// Secrets kept in the database (bank service credentials and the like):
// AES-256-GCM under one 32-byte key, stored as one text
//
//   enc1:<Base64 of the 12-byte nonce, the cipher text and the 16-byte tag>
//
// A fresh random nonce per encryption, so one value encrypted twice gives two
// different texts. The tag makes any change to the stored text, or a key other
// than the one that wrote it, a refusal rather than a wrong plain value. The
// plain value only ever comes back as a SecretText, and no error carries the
// stored text, the plain value or the key.
//
// The key's source (settings file, environment) is the caller's business: this
// class only takes its bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/crypto/SecretText.h"

namespace platform::crypto {

class SecretCipher {
 public:
  static constexpr std::string_view kPrefix = "enc1:";
  static constexpr std::size_t kKeySize = 32;
  // No stored secret is anywhere near this; a longer text is refused unread.
  static constexpr std::size_t kMaxStoredSize = 64 * 1024;

  // Throws CryptoError(SecretKey) unless the key is exactly kKeySize bytes.
  explicit SecretCipher(const SecretText& key);

  // The key given as Base64 text (blanks and line breaks ignored); throws
  // CryptoError(SecretKey) when it does not decode to exactly kKeySize bytes.
  [[nodiscard]] static SecretText KeyFromBase64(std::string_view text);
  // True when the text has the stored form's prefix (it may still be refused).
  [[nodiscard]] static bool IsEncrypted(std::string_view stored) noexcept;

  [[nodiscard]] std::string Encrypt(const SecretText& plain) const;
  // Throws CryptoError(SecretData) for a text without the prefix, with a
  // payload that is not canonical Base64, too short, too long, altered, or
  // written under another key.
  [[nodiscard]] SecretText Decrypt(std::string_view stored) const;

 private:
  SecretText key_;
};

}  // namespace platform::crypto
