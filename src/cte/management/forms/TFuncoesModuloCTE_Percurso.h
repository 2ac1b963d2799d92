#pragma once
// The states a CT-e's transport passes through (table cte_percurso). The
// dialog offers every state but those of the CT-e's start and end cities, as
// they stand in the entry form's row when "Novo" or "Alterar" is pressed. The
// rows of a deleted CT-e go with it (cascading key).
#include <string>
#include <vector>

#include "app/forms/TModuloSubRegistro.h"

namespace cte::gestao::telas {

class TFuncoesModuloCTE_Percurso : public app::forms::TRotinasSubRegistro<TFuncoesModuloCTE_Percurso> {
 public:
  static constexpr const char* kModulo = "Percurso";
  static constexpr const char* kTabela = "cte_percurso";
  static constexpr const char* kCampoChave = "codcte_percurso";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();

  // What the combo offers from the dialog's full list of states: an empty
  // item, then the list without the two states and without empty items (exact
  // comparison; an empty state leaves nothing out).
  [[nodiscard]] static std::vector<std::string> UFsOferecidas(const std::vector<std::string>& lista,
                                                              const std::string& ufInicio, const std::string& ufFim);
  // The state of a city of the CT-e row (its key in that column of the host's
  // row); "" when the column is empty or anything fails.
  [[nodiscard]] static std::string UFDaCidade(app::kit::TDataSource* host, const std::string& coluna);
};

}  // namespace cte::gestao::telas
