/*
 * Dispatcher data; the phone sits here because TEndereco has no telephone field.
 */
#pragma once
#include <string>

#include "cte/model/TEndereco.h"

namespace cte {

class TExped {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderExped;
  std::string email;
};

}  // namespace cte
