#pragma once
// The NCM/NBS annexes of the reform law (table rt_anexo), read-only.
#include "tax/forms/TRotinasConsultaRT.h"

namespace tax::forms {

class TFuncoesModuloRT_Anexo : public TRotinasConsultaRT<TFuncoesModuloRT_Anexo> {
 public:
  static constexpr const char* kModulo = "RT Anexo";
  static constexpr const char* kTabela = "rt_anexo";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions and the view panel of the module.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace tax::forms
