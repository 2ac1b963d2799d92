#pragma once
// Company settings row shared with other products (only the columns this
// program reads are mapped).
#include "framework/Declaracao.h"

namespace vx {

class TConfiguracao2 : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t CodConfiguracao = 0;
  int32_t Empresa_id = 0;
  bool Pdv_Alerta_Tela_Cheia = false;
  bool AtivaRegrasReforma = false;
};

}  // namespace vx
