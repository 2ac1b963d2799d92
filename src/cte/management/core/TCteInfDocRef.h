#pragma once
// A document referenced by a CT-e OS (table cte_infdocref).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteInfDocRef : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte_infdocref = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Ndoc;
  std::string Serie;
  std::string Subserie;
  vx::Nullable<vx::TDate> Demi;
  double Vdoc = 0;
  std::string Chbpe;
};

}  // namespace cte::gestao
