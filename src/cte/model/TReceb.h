/*
 * Describes a party in text fields, with its address enderReceb held by value.
 */
#pragma once
#include <string>

#include "cte/model/TEndereco.h"

namespace cte {

class TReceb {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderReceb;
  std::string email;
};

}  // namespace cte
