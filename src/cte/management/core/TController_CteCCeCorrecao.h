#pragma once
// Reads and writes of the corrections of a correction letter (table cte_cce_correcao).
#include <memory>

#include "cte/management/core/TCteCCeCorrecao.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteCCeCorrecao {
 public:
  static vx::ivxDAO<TCteCCeCorrecao>::Ptr GetDao();
  // Copies of the letter's corrections by ordem ascending.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteCCeCorrecao>> ListarPorCCe(int32_t codcte_cce);
  // Key 0 inserts (the drawn key is written back), any other key updates.
  static void Salvar(TCteCCeCorrecao& correcao);
  static void ExcluirPorCCe(int32_t codcte_cce);
};

}  // namespace cte::gestao
