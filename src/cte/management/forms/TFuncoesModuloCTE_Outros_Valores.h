#pragma once
// The components of a CT-e's service price (table cteoutrosvalores). After
// every save, cancel and delete of a component the stored components are
// summed into the CT-e's "outrosvalores" (when the entry form is editing the
// CT-e) and the CT-e's totals are recalculated.
#include <cstdint>
#include <functional>

#include "app/forms/TModuloSubRegistro.h"

namespace cte::gestao::telas {

class TFuncoesModuloCTE_Outros_Valores
    : public app::forms::TRotinasSubRegistro<TFuncoesModuloCTE_Outros_Valores>,
      public app::forms::TRotinasSubRegistroExcluirPorCte<TFuncoesModuloCTE_Outros_Valores> {
 public:
  static constexpr const char* kModulo = "Outros Valores";
  static constexpr const char* kTabela = "cteoutrosvalores";
  static constexpr const char* kCampoChave = "codcteoutrosvalores";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();

  // The sum of the CT-e's stored components (QValortotal); 0 without any.
  [[nodiscard]] static double ValorTotal(int32_t codcte);
  // Sums the components of the CT-e row of the list's host into its
  // "outrosvalores" (only while that row is being edited or inserted), then
  // runs CalcularTotais whatever it did. Errors reach the caller.
  static void AtualizaOutrosValores();

  // The totals recalculation of the entry form's CT-e row, given by the entry
  // form's module (nothing runs without it).
  static std::function<void()> CalcularTotais;

  using TRotinasSubRegistro::Excluir;
  using TRotinasSubRegistroExcluirPorCte::Excluir;
};

}  // namespace cte::gestao::telas
