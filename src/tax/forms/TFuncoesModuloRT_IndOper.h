#pragma once
// The operation-place indicators of the reform (table rt_indoper), read-only.
#include "tax/forms/TRotinasConsultaRT.h"

namespace tax::forms {

class TFuncoesModuloRT_IndOper : public TRotinasConsultaRT<TFuncoesModuloRT_IndOper> {
 public:
  static constexpr const char* kModulo = "RT IndOper";
  static constexpr const char* kTabela = "rt_indoper";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions and the view panel of the module.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace tax::forms
