#pragma once
// Address with a telephone and no country: the issuer and the GTV-e origin and
// destination.
#include <cstdint>
#include <string>

namespace cte {

class TEnderEmit {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
  std::string fone;
};

}  // namespace cte
