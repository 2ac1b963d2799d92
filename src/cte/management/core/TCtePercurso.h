#pragma once
// A state the transport passes through (table cte_percurso).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCtePercurso : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte_percurso = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Ufper;
};

}  // namespace cte::gestao
