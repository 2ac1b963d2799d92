/*
 * Plain text identification; IE and phone stay strings, so leading zeros survive.
 */
#pragma once
#include <string>

namespace cte {

class TEmiOCC {
 public:
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string UF;
  std::string fone;
};

}  // namespace cte
