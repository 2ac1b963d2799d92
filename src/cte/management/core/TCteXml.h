#pragma once
// The stored outcome of a CT-e at the tax authority (table xmlcte): receipt, protocol,
// the 44-digit access key without the "CTe" prefix and the status text ("",
// "Transmitida", "Cancelada", "Inutilizada", "Anulado", "Denegado").
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteXml : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codxmlcte = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Numerorecibo;
  std::string Numeroprotocolo;
  std::string Chaveacesso;
  std::string Status;
};

}  // namespace cte::gestao
