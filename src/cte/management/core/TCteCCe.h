#pragma once
// A correction letter of a CT-e (table cte_cce); status "Pendente", "Enviado",
// "Rejeitado" or "Erro".
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteCCe : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte_cce = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  int32_t Nseqevento = 0;
  vx::Nullable<vx::TDateTime> Datahoraevento;
  std::string Numeroprotocolo;
  std::string Status;
  std::string Mensagem;
  vx::TDateTime Datacadastro;
  std::string Nomearquivoxml;
};

}  // namespace cte::gestao
