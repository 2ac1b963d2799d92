#pragma once
// Address with a country and no telephone: the takers, sender, dispatcher,
// receiver and consignee.
#include <cstdint>
#include <string>

namespace cte {

class TEndereco {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
  int32_t cPais = 0;
  std::string xPais;
};

}  // namespace cte
