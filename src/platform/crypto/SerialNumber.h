#pragma once
// Certificate serial numbers as text. People type them with blanks and in
// lower case, and some tools show the DER sign byte 00 in front while others
// do not, so two serials are compared in one normal form: upper-case
// hexadecimal, whole bytes, without leading zero bytes.
#include <string>
#include <string_view>

namespace platform::crypto {

class SerialNumber {
 public:
  // The normal form of a typed or printed serial: whitespace dropped,
  // upper case, an odd digit count padded with one leading "0", leading "00"
  // bytes dropped (a lone "00" stays). Text that is not hexadecimal is returned
  // upper-cased without blanks, so it matches nothing.
  static std::string Normalize(std::string_view text);
  [[nodiscard]] static bool Same(std::string_view a, std::string_view b);
};

}  // namespace platform::crypto
