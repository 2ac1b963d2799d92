#pragma once
// Byte-string encodings used around certificates and signatures.
#include <string>
#include <string_view>

namespace platform::crypto {

class Encoding {
 public:
  // Two upper-case hexadecimal digits per byte, most significant first.
  static std::string HexUpper(std::string_view bytes);
  // Standard Base64 (RFC 4648 alphabet, "=" fill), one line without breaks.
  static std::string Base64(std::string_view bytes);
  // Decodes Base64, skipping every character outside the alphabet (line
  // breaks and blanks of pretty-printed documents); stops at the first "=".
  static std::string FromBase64(std::string_view text);
};

}  // namespace platform::crypto
