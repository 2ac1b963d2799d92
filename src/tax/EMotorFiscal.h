#pragma once
// Root of the errors the tax engine raises itself (a provider's own errors pass
// through unchanged).
#include <stdexcept>
#include <string>

namespace tax {

class EMotorFiscal : public std::runtime_error {
 public:
  explicit EMotorFiscal(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tax
