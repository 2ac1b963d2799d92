/*
 * One payment with text identifiers and a number that starts at zero.
 */
#pragma once
#include <cstdint>
#include <string>

namespace cte {

class TpgtoCollectionItem {
 public:
  std::string tpMeioPgto;
  std::string CNPJReceb;
  std::string CNPJBasePSP;
  int32_t nPag = 0;
  std::string idTransacao;
};

}  // namespace cte
