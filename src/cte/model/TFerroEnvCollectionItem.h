/*
 * One railway; its address type has neither phone nor country, and none is added here.
 */
#pragma once
#include <string>

#include "cte/model/TEnderFerro.h"

namespace cte {

class TFerroEnvCollectionItem {
 public:
  std::string xNome;
  std::string IE;
  std::string CNPJ;
  std::string cInt;
  TEnderFerro enderFerro;
};

}  // namespace cte
