/*
 * Adds a party's own data and address to the choice that TToma03 carries alone; the member is toma
 * here.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TEndereco.h"

namespace cte {

class TToma4 {
 public:
  TzcteTomador toma = tmRemetente;
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

}  // namespace cte
