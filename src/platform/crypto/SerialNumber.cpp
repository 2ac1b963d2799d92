/*
 * Reduces a serial to one comparable text and compares two serials by reducing both.
 */
#include "platform/crypto/SerialNumber.h"

#include <cctype>

namespace platform::crypto {

std::string SerialNumber::Normalize(std::string_view text) {
  std::string s;
  s.reserve(text.size() + 1);
  bool hex = true;
  for (unsigned char c : text) {
    if (std::isspace(c)) continue;
    const char u = static_cast<char>(std::toupper(c));
    if (!std::isxdigit(static_cast<unsigned char>(u))) hex = false;
    s += u;
  }
  if (!hex || s.empty()) return s;
  if (s.size() % 2 == 1) s.insert(s.begin(), '0');
  // Zeros go in pairs to keep whole bytes: "0012C" is padded to "00012C" and gives "012C", while
  // "0000" stops at "00".
  size_t skip = 0;
  while (s.size() - skip > 2 && s[skip] == '0' && s[skip + 1] == '0') skip += 2;
  return s.substr(skip);
}

bool SerialNumber::Same(std::string_view a, std::string_view b) {
  const std::string na = Normalize(a);
  return !na.empty() && na == Normalize(b);
}

}  // namespace platform::crypto
