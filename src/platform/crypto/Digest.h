#pragma once
// Digests and PKCS#1 v1.5 RSA signatures over byte streams.
#include <istream>
#include <string>
#include <string_view>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace platform::crypto {

enum class DigestAlgorithm { MD2, MD4, MD5, SHA1, SHA256, SHA512, RIPEMD160 };

class Digest {
 public:
  // Streams are read from their current position to their end in blocks of
  // 32768 bytes. An algorithm the loaded providers lack throws CryptoError
  // (UnsupportedAlgorithm).
  static std::string Compute(DigestAlgorithm alg, std::istream& in);
  static std::string Compute(DigestAlgorithm alg, std::string_view bytes);
  // PKCS#1 v1.5 signature of the digest of the stream, most significant byte first.
  static std::string Sign(DigestAlgorithm alg, const PrivateKey& key, std::istream& in);
  // Verifies such a signature with the certificate's public key; a signature
  // that does not match is false, not an error.
  [[nodiscard]] static bool Verify(DigestAlgorithm alg, const Certificate& cert, std::istream& in,
                                   std::string_view signature);
  [[nodiscard]] static bool Available(DigestAlgorithm alg);
  static const char* Name(DigestAlgorithm alg);
  // True when the key belongs to the certificate.
  [[nodiscard]] static bool KeyMatches(const Certificate& cert, const PrivateKey& key);
};

}  // namespace platform::crypto
