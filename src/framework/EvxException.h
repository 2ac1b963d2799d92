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
