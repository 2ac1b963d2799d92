/*
 * Lists the remarks of one CT-e through the shared ListarPor helper, filtered by codcte and sorted
 * by codobscte.
 */
#include "cte/management/core/TController_CteObs.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteObs>::Ptr TController_CteObs::GetDao() { return NovoDao<TCteObs>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteObs>> TController_CteObs::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteObs>(GetDao(), "codcte", codcte, "codobscte");
}

}  // namespace cte::gestao
