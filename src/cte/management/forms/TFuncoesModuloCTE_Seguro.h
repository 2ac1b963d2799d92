#pragma once
// The cargo insurance of a CT-e (table cte_seg). The rows of a deleted CT-e go
// with it (cascading key).
#include "app/forms/TModuloSubRegistro.h"

namespace cte::gestao::telas {

class TFuncoesModuloCTE_Seguro : public app::forms::TRotinasSubRegistro<TFuncoesModuloCTE_Seguro> {
 public:
  static constexpr const char* kModulo = "Informações de Seguro da Carga";
  static constexpr const char* kTabela = "cte_seg";
  static constexpr const char* kCampoChave = "codcte_seg";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();
};

}  // namespace cte::gestao::telas
