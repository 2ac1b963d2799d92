#pragma once
// A city (municipality) of the register.
#include "framework/Declaracao.h"

namespace vx {

class TCidade : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcidade = 0;
  int32_t Codigomunicipio = 0;
  std::string Nomecidade;
  std::string Uf;
  TDateTime Created_at;
  TDateTime Updated_at;
};

}  // namespace vx
