#pragma once
// The operation an item belongs to, and the taxes to compute for it.
#include <string>

#include "platform/types/TDateTime.h"
#include "tax/MotorFiscalTypes.h"

namespace tax {

struct TOperacaoFiscal {
  TTipoDocumento TipoDocumento = tdNFe;
  TFinalidadeOperacao Finalidade = foRevenda;
  std::string Cfop;
  // Its date part chooses the reform rates in force.
  vx::TDateTime DataEmissao;
  bool Interestadual = false;
  // Withholdings are computed only when asked for explicitly.
  TTributos Tributos = TTributos::Todos().Excluir(tiRetencoes);
};

}  // namespace tax
