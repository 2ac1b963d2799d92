#pragma once
// An insurance of a CT-e (table cte_seg).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteSeg : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte_seg = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Respseg;
  std::string Xseg;
  std::string Napol;
};

}  // namespace cte::gestao
