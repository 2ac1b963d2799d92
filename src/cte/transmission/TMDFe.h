#pragma once
// The MDF-e an authority event links the CT-e to.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TMDFe {
 public:
  std::string chMDFe;
  dfe::TModal modal{};
  vx::TDateTime dhEmi;
  std::string nProt;
  vx::TDateTime dhRecbto;
};

}  // namespace cte
