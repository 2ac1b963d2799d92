#pragma once
// Errors of the certificate and key layer. The kind lets callers map a failure
// onto their own message without parsing OpenSSL's text.
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::crypto {

class CryptoError : public std::runtime_error {
 public:
  enum class Kind {
    NotPkcs12,             // the bytes are not a PKCS#12 structure
    WrongPassword,         // the MAC (or the decryption) refuses the password
    NoPrivateKey,          // no certificate of the file has its private key
    UnsupportedAlgorithm,  // digest or cipher not offered by the loaded providers
    InvalidStoreName,      // a store name that would leave the store folder
    StoreIo,               // a store folder or file that cannot be read
    SecretKey,             // a secret-cipher key that is missing or not 32 bytes
    SecretData,            // a stored secret that is malformed, altered or under another key
    Library,               // any other OpenSSL failure
    TokenModuleMissing,    // a PKCS#11 module file that does not exist
    TokenModuleInvalid,    // a file that is no PKCS#11 module, or one that does not start
    TokenModuleRefused,    // a module (or the file naming it) that another account may have chosen or changed
    PinIncorrect,          // the token refused the PIN
    PinLocked,             // the token blocked its PIN after too many wrong tries
    Token,                 // any other refusal of a token (code(): the PKCS#11 return value)
  };
  CryptoError(Kind kind, const std::string& message, unsigned long code = 0, std::string subject = {})
      : std::runtime_error(message), kind_(kind), code_(code), subject_(std::move(subject)) {}
  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  // The library's own return value where it has one (PKCS#11 CKR_* codes), else 0.
  [[nodiscard]] unsigned long code() const noexcept { return code_; }
  // What failed (a module's path), for callers that word their own message.
  [[nodiscard]] const std::string& subject() const noexcept { return subject_; }

 private:
  Kind kind_;
  unsigned long code_;
  std::string subject_;
};

}  // namespace platform::crypto
