#pragma once
// A price component of a CT-e (table cteoutrosvalores).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteOutrosValores : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcteoutrosvalores = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Descricao;
  double Valortotal = 0;
};

}  // namespace cte::gestao
