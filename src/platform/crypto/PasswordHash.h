#pragma once
// Stored user passwords: PBKDF2-HMAC-SHA256 with a random 16-byte salt, kept as
// one recognisable text
//
//   pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>
//
// so that a stored value tells by itself whether it is a hash or a password
// still in clear (rows written before hashing was introduced).
#include <string>
#include <string_view>

namespace platform::crypto {

class PasswordHash {
 public:
  static constexpr int kIterations = 120000;

  // A new hash of the password with a fresh salt.
  [[nodiscard]] static std::string Make(std::string_view password, int iterations = kIterations);
  // True when the stored text has the hash form above.
  [[nodiscard]] static bool IsHash(std::string_view stored);
  // True when the password matches the stored hash (compared in constant time).
  // A stored text that is not a well-formed hash is false.
  [[nodiscard]] static bool Verify(std::string_view password, std::string_view stored);
  // True when a password kept in clear (a row from before hashing) is the one
  // given; compared in constant time (a length that differs answers at once).
  [[nodiscard]] static bool VerifyPlain(std::string_view password, std::string_view stored);
};

}  // namespace platform::crypto
