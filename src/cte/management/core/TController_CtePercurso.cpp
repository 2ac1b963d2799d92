/*
 * Lists the route states of one CT-e through the shared ListarPor helper, filtered by codcte and
 * sorted by codcte_percurso.
 */
#include "cte/management/core/TController_CtePercurso.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCtePercurso>::Ptr TController_CtePercurso::GetDao() { return NovoDao<TCtePercurso>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCtePercurso>> TController_CtePercurso::ListarPorCte(int32_t codcte) {
  return ListarPor<TCtePercurso>(GetDao(), "codcte", codcte, "codcte_percurso");
}

}  // namespace cte::gestao
