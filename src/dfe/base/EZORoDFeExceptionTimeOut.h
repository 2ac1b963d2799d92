#pragma once
// Raised when the transport reports a socket time-out, so that callers can retry or
// report the time-out apart from every other failure.
#include "dfe/base/EZORoDFeException.h"

namespace dfe {

class EZORoDFeExceptionTimeOut : public EZORoDFeException {
 public:
  using EZORoDFeException::EZORoDFeException;
};

}  // namespace dfe
