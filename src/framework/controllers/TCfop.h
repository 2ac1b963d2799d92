#pragma once
// A CFOP (fiscal operation code) of the register.
#include "framework/Declaracao.h"

namespace vx {

class TCfop : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcfop = 0;
  int32_t Codigo = 0;
  std::string Nomecfop;
  int32_t CodPlanoConta = 0;
  bool Devolucao = false;
  std::string TipoPreco;
  bool NaoAlteraEstoque = false;
  bool Transferencia = false;
  bool EhVenda = false;
  bool EhCompra = false;
  bool EhGerencial = false;
  bool EhEntrada = false;
  bool EhSaida = false;
};

}  // namespace vx
