/*
 * Puts line breaking and strict input checks around the platform's Base64 routines. Decode drops
 * blanks and line breaks, so it accepts what EncodeLines produces.
 */
#include "framework/Base64.h"

#include <stdexcept>

#include "platform/crypto/Encoding.h"

namespace vx {

std::string Base64::Encode(const uint8_t* data, size_t size) {
  return platform::crypto::Encoding::Base64(std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string Base64::EncodeLines(const std::vector<uint8_t>& data) {
  std::string flat = Encode(data);
  std::string out;
  out.reserve(flat.size() + flat.size() / 38 + 2);
  for (size_t i = 0; i < flat.size(); i += 76) {
    size_t n = std::min<size_t>(76, flat.size() - i);
    out.append(flat, i, n);
    // Only a full line gets a break, even the last: 57 bytes give 76 characters and a final CR LF,
    // while 58 bytes end in a line of four without one.
    if (n == 76) out += "\r\n";
  }
  return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
              c == '=';
    if (!ok) throw std::invalid_argument("Invalid Base64 character");
    clean.push_back(c);
  }
  if (clean.empty()) return {};
  if (clean.size() % 4 != 0) throw std::invalid_argument("Invalid Base64 length");
  size_t pad = 0;
  if (clean.back() == '=') ++pad;
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++pad;
  // pad covers the last two places only. In "AB=C" it is 1, but the first "=" is at 2, before 4 -
  // 1, so the text is refused.
  if (clean.find('=') < clean.size() - pad) throw std::invalid_argument("Invalid Base64 padding");
  // Checked above: only the alphabet, whole quads, "=" only as the fill.
  const std::string bytes = platform::crypto::Encoding::FromBase64(clean);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace vx
