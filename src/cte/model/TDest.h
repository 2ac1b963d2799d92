/*
 * Recipient data with two separate addresses: enderDest and locEnt are independent, and neither is
 * filled from the other.
 */
#pragma once
#include <string>

#include "cte/model/TEndereco.h"
#include "cte/model/TLocEnt.h"

namespace cte {

class TDest {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  std::string ISUF;
  TEndereco enderDest;
  std::string email;
  TLocEnt locEnt;
};

}  // namespace cte
