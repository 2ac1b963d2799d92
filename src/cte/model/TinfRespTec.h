/*
 * Contact details kept as text, plus a numeric CSRT id and hash.
 */
#pragma once
#include <cstdint>
#include <string>

namespace cte {

class TinfRespTec {
 public:
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int32_t idCSRT = 0;
  std::string hashCSRT;
};

}  // namespace cte
