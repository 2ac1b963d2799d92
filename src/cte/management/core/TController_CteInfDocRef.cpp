/*
 * Lists the referenced documents of one CT-e through the shared ListarPor helper, filtered by
 * codcte and sorted by codcte_infdocref.
 */
#include "cte/management/core/TController_CteInfDocRef.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteInfDocRef>::Ptr TController_CteInfDocRef::GetDao() { return NovoDao<TCteInfDocRef>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteInfDocRef>> TController_CteInfDocRef::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteInfDocRef>(GetDao(), "codcte", codcte, "codcte_infdocref");
}

}  // namespace cte::gestao
