#pragma once
// Failures of the user reports the user can act on (a filter value that does not read,
// a stored field the list no longer has): the message says what and where.
#include <stdexcept>
#include <string>

namespace app::reports {

class ERelatorioUsuario : public std::runtime_error {
 public:
  explicit ERelatorioUsuario(const std::string& mensagem) : std::runtime_error(mensagem) {}
};

}  // namespace app::reports
