/*
 * Issuer data; CRT starts at crtNenhum, so a tax regime that was never assigned remains
 * distinguishable from a real one.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TEnderEmit.h"

namespace cte {

class TEmit {
 public:
  std::string CNPJ;
  std::string IE;
  std::string IEST;
  std::string xNome;
  std::string xFant;
  TEnderEmit enderEmit;
  TCRT CRT = crtNenhum;
  std::string ISUFEmit;
};

}  // namespace cte
