#pragma once
// The payment a payment-link event ties to the CT-e.
#include <cstdint>
#include <string>

namespace cte {

class Tpgto {
 public:
  std::string tpMeioPgto;
  std::string CNPJReceb;
  std::string CNPJBasePSP;
  int32_t nPag = 0;
  std::string idTransacao;
};

}  // namespace cte
