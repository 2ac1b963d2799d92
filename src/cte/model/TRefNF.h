#pragma once
// Paper invoice issued by the taker. Unlike the other document references of the
// tree, series, sub-series and number are integers and the model is text.
#include <cstdint>
#include <string>

#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRefNF {
 public:
  std::string CNPJCPF;
  std::string modelo;
  int32_t serie = 0;
  int32_t subserie = 0;
  int32_t nro = 0;
  vx::Currency valor;
  vx::TDateTime dEmi;
};

}  // namespace cte
