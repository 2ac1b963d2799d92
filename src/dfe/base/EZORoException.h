#pragma once
// Root of every exception raised by the fiscal-document layer. The code converters
// raise it directly; every other failure of the layer raises a subclass.
// At the bottom of the core, and header-only, so that every folder of the core
// raises it.
#include <stdexcept>
#include <string>

namespace dfe {

class EZORoException : public std::runtime_error {
 public:
  // The message is stored unchanged (an empty message stays empty).
  explicit EZORoException(const std::string& message) : std::runtime_error(message) {}
  [[nodiscard]] std::string Message() const { return what(); }
};

}  // namespace dfe
