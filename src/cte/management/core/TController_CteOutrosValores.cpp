/*
 * Lists the price components of one CT-e through the shared ListarPor helper, filtered by codcte
 * and sorted by codcteoutrosvalores.
 */
#include "cte/management/core/TController_CteOutrosValores.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteOutrosValores>::Ptr TController_CteOutrosValores::GetDao() { return NovoDao<TCteOutrosValores>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteOutrosValores>> TController_CteOutrosValores::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteOutrosValores>(GetDao(), "codcte", codcte, "codcteoutrosvalores");
}

}  // namespace cte::gestao
