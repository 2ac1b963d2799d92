#pragma once
// Errors of the certificate and key layer. The kind lets callers map a failure
// onto their own message without parsing OpenSSL's text.
#include <stdexcept>
#include <string>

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
  };
  CryptoError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  [[nodiscard]] Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

}  // namespace platform::crypto
