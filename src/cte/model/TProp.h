/*
 * Describes an owner in text fields; tpProp reads tpTACAgregado until something assigns it.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TProp {
 public:
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  dfe::TtpProp tpProp = dfe::tpTACAgregado;
};

}  // namespace cte
