#pragma once
// Whole-buffer zlib compression and decompression. Window bits 15 give the zlib
// format, 31 the gzip format; decompression accepts only the format asked for.
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vx {

class EZLibCompressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EZLibDecompressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ZLibCore {
 public:
  static constexpr int kZLib = 15;
  static constexpr int kGZip = 31;
  // level: 0..9 or -1 (zlib default); memory level 8, default strategy.
  static std::vector<uint8_t> Compress(const uint8_t* data, size_t size, int level, int windowBits);
  static std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, int level, int windowBits) {
    return Compress(data.data(), data.size(), level, windowBits);
  }
  // Throws EZLibDecompressionError when the data is not a complete stream of that format.
  static std::vector<uint8_t> Decompress(const uint8_t* data, size_t size, int windowBits);
  static std::vector<uint8_t> Decompress(const std::vector<uint8_t>& data, int windowBits) {
    return Decompress(data.data(), data.size(), windowBits);
  }
};

}  // namespace vx
