#pragma once
// The one error type of the fiscal-document road: configuration, component base,
// web services, signing and transport. Derived error types of the document
// components (the CT-e component's own type) derive from it.
#include <string>

#include "dfe/base/EZORoException.h"

namespace dfe {

class EZORoDFeException : public EZORoException {
 public:
  explicit EZORoDFeException(const std::string& message) : EZORoException(message) {}
  // For callers that raise a text they have already composed; the integer is ignored.
  EZORoDFeException(const std::string& message, int /*dummy*/) : EZORoException(message) {}
};

}  // namespace dfe
