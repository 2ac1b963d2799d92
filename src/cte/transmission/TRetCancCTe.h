#pragma once
// Cancellation group (infCanc) of a protocol-query reply of older layouts.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRetCancCTe {
 public:
  std::string versao;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chCTe;
  vx::TDateTime dhRecbto;
  std::string nProt;
};

}  // namespace cte
