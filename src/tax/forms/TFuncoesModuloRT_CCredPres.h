#pragma once
// The presumed-credit codes of the reform (table rt_ccredpres), read-only.
#include "tax/forms/TRotinasConsultaRT.h"

namespace tax::forms {

class TFuncoesModuloRT_CCredPres : public TRotinasConsultaRT<TFuncoesModuloRT_CCredPres> {
 public:
  static constexpr const char* kModulo = "RT CCredPres";
  static constexpr const char* kTabela = "rt_ccredpres";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions and the view panel of the module.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace tax::forms
