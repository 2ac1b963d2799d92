#pragma once
// Bytes from the system's cryptographic generator.
#include <cstddef>

namespace platform::crypto {

class Random {
 public:
  // Fills size bytes at data; false when the generator has none to give.
  [[nodiscard]] static bool Fill(void* data, std::size_t size);
};

}  // namespace platform::crypto
