#pragma once
// One key-value setting (chave, nome, identificador -> conteudo).
#include "framework/Declaracao.h"

namespace vx {

class TConfig : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t Empresa_id = 0;
  int32_t Codconfig = 0;
  std::string Chave;
  std::string Nome;
  std::string Identificador;
  std::string Conteudo;
  TDateTime Created_at;
  TDateTime Updated_at;
};

}  // namespace vx
