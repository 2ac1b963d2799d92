#pragma once
// Errors of the CT-e component and of its printer entry points.
#include "dfe/core/EZORoException.h"

namespace print {

class EZORoCTeException : public dfe::EZORoException {
 public:
  using dfe::EZORoException::EZORoException;
};

}  // namespace print
