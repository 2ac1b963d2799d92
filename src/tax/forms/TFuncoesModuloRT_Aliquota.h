#pragma once
// The reform rates in force by period, state and municipality (table rt_aliquota), read-only.
#include "tax/forms/TRotinasConsultaRT.h"

namespace tax::forms {

class TFuncoesModuloRT_Aliquota : public TRotinasConsultaRT<TFuncoesModuloRT_Aliquota> {
 public:
  static constexpr const char* kModulo = "RT Aliquota";
  static constexpr const char* kTabela = "rt_aliquota";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions and the view panel of the module.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace tax::forms
