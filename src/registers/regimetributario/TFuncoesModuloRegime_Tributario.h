#pragma once
// The tax-regime register: no list, history or delete. The issuing-company
// form binds its regime combo with Lista (the regimes by name, whatever order
// the database returns) and opens Pesquisa from the combo's search button,
// whose "Novo" and "Alterar" open the edit form.
#include "app/forms/TFuncoesModulo.h"

namespace registers {

class TFuncoesModuloRegime_Tributario
    : public app::forms::TRotinasCadastro<TFuncoesModuloRegime_Tributario>,
      public app::forms::TRotinasLookup<TFuncoesModuloRegime_Tributario> {
 public:
  static constexpr const char* kModulo = "Regime_Tributário";
  static constexpr const char* kTabela = "regimetributario";
  static constexpr const char* kCampoChave = "codregime";

  // Queries, labels, captions and the edit panel of the register.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace registers
