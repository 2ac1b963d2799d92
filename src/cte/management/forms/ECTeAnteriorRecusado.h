#pragma once
// A previous CT-e refused by the import for a reason the clerk can act on (a
// value of the file that is not a number, naming the field), told with the
// import's failure message rather than only logged.
#include <stdexcept>
#include <string>

namespace cte::gestao::telas {

class ECTeAnteriorRecusado : public std::runtime_error {
 public:
  explicit ECTeAnteriorRecusado(const std::string& motivo) : std::runtime_error(motivo) {}
};

}  // namespace cte::gestao::telas
