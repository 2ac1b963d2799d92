#pragma once
// Reading PKCS#12 (PFX) data: the certificate that has its private key, the
// key, and the other certificates of the file.
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace platform::crypto {

struct Pkcs12Content {
  Certificate certificate;  // the key's certificate, or the first one when the file has no key
  PrivateKey key;           // empty when the file holds certificates only
  std::vector<Certificate> others;
};

class Pkcs12 {
 public:
  // Opens PFX bytes with the password. Throws CryptoError: NotPkcs12 for bytes
  // that are no PKCS#12 structure, WrongPassword when the integrity check or
  // the decryption refuses the password, UnsupportedAlgorithm when a cipher is
  // unavailable, NoPrivateKey when requireKey is set and no key is present.
  static Pkcs12Content Open(std::string_view data, std::string_view password, bool requireKey);
  // Writes PKCS#12 data (AES-256-CBC) protected by the password.
  static std::string Export(const Pkcs12Content& content, std::string_view password);
};

}  // namespace platform::crypto
