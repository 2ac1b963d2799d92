#pragma once
// Errors of the CT-e component, its document collection and its print calls.
#include <string>

#include "dfe/core/EZORoDFeException.h"

namespace cte {

class EZORoCTeException : public dfe::EZORoDFeException {
 public:
  using dfe::EZORoDFeException::EZORoDFeException;
};

}  // namespace cte
