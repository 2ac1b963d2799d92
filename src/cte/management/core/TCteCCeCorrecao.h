#pragma once
// One correction of a correction letter (table cte_cce_correcao).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteCCeCorrecao : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte_cce_correcao = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte_cce = 0;
  int32_t Ordem = 0;
  std::string Grupoalterado;
  std::string Campoalterado;
  std::string Valoralterado;
  int32_t Nroitemalterado = 0;
};

}  // namespace cte::gestao
