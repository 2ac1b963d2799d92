#pragma once
// Root of the errors of the layout layer: a barcode that cannot be encoded, a PDF or
// printer that cannot be opened, a band or element asked for by a name it lacks.
#include <stdexcept>
#include <string>

namespace platform::report {

class ERelatorioException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::report
