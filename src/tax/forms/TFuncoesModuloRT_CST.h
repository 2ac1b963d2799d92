#pragma once
// The reform CSTs with their behaviour flags (table rt_cst), read-only.
#include "tax/forms/TRotinasConsultaRT.h"

namespace tax::forms {

class TFuncoesModuloRT_CST : public TRotinasConsultaRT<TFuncoesModuloRT_CST> {
 public:
  static constexpr const char* kModulo = "RT CST";
  static constexpr const char* kTabela = "rt_cst";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions and the view panel of the module.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace tax::forms
