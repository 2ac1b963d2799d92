#pragma once
// The cost centres: a small register without list, history or delete,
// reached from the chart-of-accounts form, whose cost-centre combo is bound
// with Lista (by description) and whose search button opens Pesquisa ("Novo"
// and "Alterar" there open the edit form).
#include "app/forms/TFuncoesModulo.h"

namespace registers {

class TFuncoesModuloCentro_de_Custo : public app::forms::TRotinasCadastro<TFuncoesModuloCentro_de_Custo>,
                                      public app::forms::TRotinasLookup<TFuncoesModuloCentro_de_Custo> {
 public:
  static constexpr const char* kModulo = "Centro de Custo";
  static constexpr const char* kTabela = "centrocusto";
  static constexpr const char* kCampoChave = "codcentrocusto";

  // Queries, labels, captions and the edit panel of the register.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();
};

}  // namespace registers
