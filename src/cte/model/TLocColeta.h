/*
 * Plain address record that TRem embeds by value; cMun starts at 0 and the texts start empty.
 */
#pragma once
#include <cstdint>
#include <string>

namespace cte {

class TLocColeta {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
};

}  // namespace cte
