#pragma once
// A password or PIN held only in memory. Its bytes are overwritten when the
// value is replaced, cleared or destroyed, so a released secret does not linger
// in freed heap blocks. It has no stream operator on purpose: a secret is never
// written to a log.
#include <string>
#include <string_view>

namespace platform::crypto {

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string_view value) { Assign(value); }
  SecretText(const SecretText& other) { Assign(other.value_); }
  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(const SecretText& other);
  SecretText& operator=(SecretText&& other) noexcept;
  ~SecretText() { Clear(); }

  void Assign(std::string_view value);
  void Clear() noexcept;
  [[nodiscard]] bool Empty() const noexcept { return value_.empty(); }
  // The plain value, for handing to the key routines only.
  [[nodiscard]] const std::string& Reveal() const noexcept { return value_; }
  [[nodiscard]] bool Equals(std::string_view other) const noexcept;

 private:
  std::string value_;
};

}  // namespace platform::crypto
