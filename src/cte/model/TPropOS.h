/*
 * Variant of TProp with TAF and NroRegEstadual in place of RNTRC; tpProp also starts at
 * tpTACAgregado.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TPropOS {
 public:
  std::string CNPJCPF;
  std::string TAF;
  std::string NroRegEstadual;
  std::string xNome;
  std::string IE;
  std::string UF;
  dfe::TtpProp tpProp = dfe::tpTACAgregado;
};

}  // namespace cte
