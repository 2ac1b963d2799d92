#pragma once
// Raised when a certificate does not allow its private key to be exported, so that
// callers can tell that case apart from every other failure.
#include "dfe/base/EZORoDFeException.h"

namespace dfe {

class EZORoDFeExceptionNoPrivateKey : public EZORoDFeException {
 public:
  using EZORoDFeException::EZORoDFeException;
};

}  // namespace dfe
