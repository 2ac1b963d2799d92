#pragma once
// Raised by the text-to-number and text-to-date conversions of the helpers for a
// text that is no number or no date; callers that must not fail use the routines
// with a default.
#include <string>

#include "dfe/base/EZORoException.h"

namespace dfe {

class EConvertError : public EZORoException {
 public:
  using EZORoException::EZORoException;
};

}  // namespace dfe
