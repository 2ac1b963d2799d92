#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Base64 {
 public:
  // One line, no breaks.
  static std::string Encode(const uint8_t* data, size_t size);
  static std::string Encode(const std::vector<uint8_t>& data) { return Encode(data.data(), data.size()); }
  // Lines of 76 characters, each complete line followed by CR LF (also the last
  // one when the text ends exactly there).
  static std::string EncodeLines(const std::vector<uint8_t>& data);
  // Decodes text with or without line breaks (CR, LF and blanks are skipped).
  // Throws std::invalid_argument on any other character or a bad length.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace vx
