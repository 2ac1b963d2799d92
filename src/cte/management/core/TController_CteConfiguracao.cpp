/*
 * Reads the configuration as the row with the lowest codconfiguracaocte, so with several rows the
 * choice does not depend on the database's order.
 */
#include "cte/management/core/TController_CteConfiguracao.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteConfiguracao>::Ptr TController_CteConfiguracao::GetDao() { return NovoDao<TCteConfiguracao>(); }

std::unique_ptr<TCteConfiguracao> TController_CteConfiguracao::Get() {
  return GetDao()->Order("codconfiguracaocte")->Find(1)->First();
}

}  // namespace cte::gestao
