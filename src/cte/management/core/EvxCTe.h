#pragma once
// Failures of the CT-e service and its module that are its own (a CT-e or XML
// file not found, an unsupported model, a certificate not configured). The
// operations turn every exception into their message; a step outside their
// protection lets this reach the caller.
#include <stdexcept>
#include <string>

namespace cte::gestao {

class EvxCTe : public std::runtime_error {
 public:
  explicit EvxCTe(const std::string& mensagem) : std::runtime_error(mensagem) {}
};

}  // namespace cte::gestao
