/*
 * Turns passwords into self-describing PBKDF2 texts and checks passwords against them. Make draws
 * a salt, derives a hash and joins both with the iteration count; Verify takes the text apart with
 * Split, derives again with the stored salt and count, and compares. Because the count travels
 * with each value, the default can change without invalidating older hashes.
 */
#include "platform/crypto/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Encoding.h"

namespace platform::crypto {
namespace {

constexpr std::string_view kPrefix = "pbkdf2-sha256$";
constexpr int kMaxIterations = 10'000'000;  // a stored value cannot make a login spin for hours

std::string Derive(std::string_view password, std::string_view salt, int iterations) {
  std::string out(32, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw CryptoError(CryptoError::Kind::Library, "PBKDF2 failed");
  return out;
}

struct Parts {
  int iterations = 0;
  std::string salt, hash;
};

// Parses the stored text strictly and returns false at the first defect; parts may then be partly
// filled. The '$' separators are unambiguous because Base64 does not use that character. After the
// prefix, "120000$..." puts the first separator at index 6.
bool Split(std::string_view stored, Parts& parts) {
  if (stored.substr(0, kPrefix.size()) != kPrefix) return false;
  stored.remove_prefix(kPrefix.size());
  const auto a = stored.find('$');
  if (a == std::string_view::npos) return false;
  const auto b = stored.find('$', a + 1);
  if (b == std::string_view::npos) return false;
  const std::string_view it = stored.substr(0, a);
  const auto r = std::from_chars(it.data(), it.data() + it.size(), parts.iterations);
  // The end pointer must reach the end of the field, so "12x" is refused although its leading
  // digits parse. An empty field or an overflowing number sets ec.
  if (r.ec != std::errc() || r.ptr != it.data() + it.size() || parts.iterations < 1 || parts.iterations > kMaxIterations)
    return false;
  parts.salt = Encoding::FromBase64(stored.substr(a + 1, b - a - 1));
  parts.hash = Encoding::FromBase64(stored.substr(b + 1));
  // The hash must be exactly 32 bytes, as Derive produces, because Verify compares that many bytes
  // from both buffers.
  return !parts.salt.empty() && parts.hash.size() == 32;
}

}  // namespace

// The iteration count must lie in the range Split accepts, or Verify will return false for the
// result.
std::string PasswordHash::Make(std::string_view password, int iterations) {
  std::string salt(16, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1)
    throw CryptoError(CryptoError::Kind::Library, "no random bytes for the password salt");
  return std::string(kPrefix) + std::to_string(iterations) + "$" + Encoding::Base64(salt) + "$" +
         Encoding::Base64(Derive(password, salt, iterations));
}

bool PasswordHash::IsHash(std::string_view stored) {
  Parts parts;
  return Split(stored, parts);
}

bool PasswordHash::Verify(std::string_view password, std::string_view stored) {
  Parts parts;
  if (!Split(stored, parts)) return false;
  const std::string derived = Derive(password, parts.salt, parts.iterations);
  return CRYPTO_memcmp(derived.data(), parts.hash.data(), derived.size()) == 0;
}

bool PasswordHash::VerifyPlain(std::string_view password, std::string_view stored) {
  // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides.
  return stored.size() == password.size() && CRYPTO_memcmp(stored.data(), password.data(), password.size()) == 0;
}

}  // namespace platform::crypto
