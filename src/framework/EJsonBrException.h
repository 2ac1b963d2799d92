#pragma once
// The JSON layer's own error: document misuse and values that must be documents.
#include <stdexcept>
#include <string>

namespace vx {

class EJsonBrException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vx
