#pragma once
// A cargo quantity of a CT-e (table qtdcargacet).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TQtdCargaCet : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codqtdcargacet = 0;
  int32_t Codcte = 0;
  std::string Unidade;
  std::string Tipomedida;
  double Quantidade = 0;
};

}  // namespace cte::gestao
