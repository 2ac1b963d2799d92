#pragma once
// Address of a railway, without country and telephone.
#include <cstdint>
#include <string>

namespace cte {

class TEnderFerro {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
};

}  // namespace cte
