/*
 * Keeps five texts beside indNegociavel, which reads inNaoNegociavel until something assigns it.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TMultimodal {
 public:
  std::string COTM;
  TzcnindNegociavel indNegociavel = inNaoNegociavel;
  std::string xSeg;
  std::string CNPJ;
  std::string nApol;
  std::string nAver;
};

}  // namespace cte
