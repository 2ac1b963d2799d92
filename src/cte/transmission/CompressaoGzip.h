#pragma once
// The gzip member the synchronous reception expects: deflate at the default
// level, a header with no flags, time 0, extra flags 0 and system 255, then
// CRC-32 and length; sent as one line of standard Base64.
#include <string>

namespace cte {

class CompressaoGzip {
 public:
  [[nodiscard]] static std::string Comprimir(const std::string& bytes);
  // Inverse, bounded: refuses results above limite bytes.
  [[nodiscard]] static std::string Descomprimir(const std::string& gzip, size_t limite);
  [[nodiscard]] static std::string ComprimirBase64(const std::string& bytes);
};

}  // namespace cte
