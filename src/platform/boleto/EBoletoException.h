#pragma once
// Root of the errors of the boleto component: a bank without a layout here, a field
// that does not fit its bank's rules (named in the message), a remittance file that
// cannot be written.
#include <stdexcept>
#include <string>

namespace platform::boleto {

class EBoletoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::boleto
