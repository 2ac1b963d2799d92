#pragma once
// Root of the data-access framework's errors.
#include <stdexcept>
#include <string>

namespace vx {

class EvxException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vx

namespace vx {

// A value that could not be read from or set into one property; the message
// names the property and carries the cause.
class EvxPropriedade : public EvxException {
 public:
  using EvxException::EvxException;
};

}  // namespace vx
