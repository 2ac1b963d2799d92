#pragma once
// A remark of a CT-e for the taxpayer or the tax authority (table obscte).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteObs : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codobscte = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Tipo;
  std::string Xcampo;
  std::string Xtexto;
};

}  // namespace cte::gestao
