/*
 * Lists the insurances of one CT-e through the shared ListarPor helper, filtered by codcte and
 * sorted by codcte_seg.
 */
#include "cte/management/core/TController_CteSeg.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteSeg>::Ptr TController_CteSeg::GetDao() { return NovoDao<TCteSeg>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteSeg>> TController_CteSeg::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteSeg>(GetDao(), "codcte", codcte, "codcte_seg");
}

}  // namespace cte::gestao
