/*
 * Holds the same kind of party data as TReceb, plus xFant and a locColeta present even when
 * unfilled.
 */
#pragma once
#include <string>

#include "cte/model/TEndereco.h"
#include "cte/model/TLocColeta.h"

namespace cte {

class TRem {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderReme;
  std::string email;
  TLocColeta locColeta;
};

}  // namespace cte
