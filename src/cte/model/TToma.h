/*
 * Describes a party with its address. Toma starts at tmRemetente and indIEToma at inContribuinte,
 * so an unfilled object already reads as a definite choice.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TEndereco.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TToma {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
  TzcteTomador Toma = tmRemetente;
  dfe::TindIEDest indIEToma = dfe::inContribuinte;
  std::string ISUF;
};

}  // namespace cte
