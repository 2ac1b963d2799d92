#pragma once
// The documents a CT-e OS refers to (table cte_infdocref). The rows of a
// deleted CT-e go with it (cascading key).
#include "app/forms/TModuloSubRegistro.h"

namespace cte::gestao::telas {

class TFuncoesModuloCTE_InfDocRef : public app::forms::TRotinasSubRegistro<TFuncoesModuloCTE_InfDocRef> {
 public:
  static constexpr const char* kModulo = "Informações dos documentos referenciados";
  static constexpr const char* kTabela = "cte_infdocref";
  static constexpr const char* kCampoChave = "codcte_infdocref";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();
};

}  // namespace cte::gestao::telas
