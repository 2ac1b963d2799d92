#pragma once
// Detached signatures of downloaded files: the signature lies beside the file
// (name + ".sig") and is checked against a public key the program carries.
// RSA and EC keys sign the SHA-256 digest (as "openssl dgst -sha256 -sign"
// writes it); Ed25519 keys sign the bytes themselves. A signature that does
// not verify is a result, not an exception.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::crypto {

class DetachedSignature {
 public:
  // True only when the signature verifies over the data with the key (PEM
  // text). A key that cannot be read throws CryptoError.
  [[nodiscard]] static bool Verify(std::string_view data, std::string_view signature, std::string_view publicKeyPem);
  // The same over files; a file that cannot be read (or is larger than
  // maxBytes) does not verify.
  [[nodiscard]] static bool VerifyFile(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                                       const std::filesystem::path& publicKeyFile,
                                       std::uintmax_t maxBytes = 1024ull * 1024ull * 1024ull);
};

}  // namespace platform::crypto
