#pragma once
// Errors of the CT-e component, its document collection and its print calls. Kept
// with the document tree so that the component and its printer raise one type.
#include <string>

#include "dfe/base/EZORoDFeException.h"

namespace cte {

class EZORoCTeException : public dfe::EZORoDFeException {
 public:
  using dfe::EZORoDFeException::EZORoDFeException;
};

}  // namespace cte
