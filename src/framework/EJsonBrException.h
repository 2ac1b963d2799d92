#pragma once
// The JSON layer's own error: document misuse and values that must be documents.
#include <string>

#include "framework/EvxException.h"

namespace vx {

class EJsonBrException : public EvxException {
 public:
  using EvxException::EvxException;
};

}  // namespace vx
