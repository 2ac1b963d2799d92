#pragma once
// A previous document of a subcontracted CT-e (table infodocanterior).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteDocAnterior : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codinfodocanterior = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  vx::Nullable<int32_t> Codparticipante;
  std::string Chave;
};

}  // namespace cte::gestao
