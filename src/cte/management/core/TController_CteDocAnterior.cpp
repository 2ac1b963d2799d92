#include "cte/management/core/TController_CteDocAnterior.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteDocAnterior>::Ptr TController_CteDocAnterior::GetDao() { return NovoDao<TCteDocAnterior>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteDocAnterior>> TController_CteDocAnterior::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteDocAnterior>(GetDao(), "codcte", codcte, "codinfodocanterior");
}

}  // namespace cte::gestao
