#include "platform/crypto/SecretText.h"

#include <openssl/crypto.h>

namespace platform::crypto {

SecretText::SecretText(SecretText&& other) noexcept {
  Assign(other.value_);
  other.Clear();
}

SecretText& SecretText::operator=(const SecretText& other) {
  if (this != &other) Assign(other.value_);
  return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    Assign(other.value_);
    other.Clear();
  }
  return *this;
}

void SecretText::Assign(std::string_view value) {
  Clear();
  // Reserve first so the buffer is allocated once and no unwiped copy is left
  // behind by a reallocation while the bytes are appended.
  value_.reserve(value.size());
  value_.assign(value.data(), value.size());
}

void SecretText::Clear() noexcept {
  if (!value_.empty()) OPENSSL_cleanse(value_.data(), value_.size());
  value_.clear();
}

bool SecretText::Equals(std::string_view other) const noexcept {
  if (other.size() != value_.size()) return false;
  return value_.empty() || CRYPTO_memcmp(value_.data(), other.data(), value_.size()) == 0;
}

}  // namespace platform::crypto
