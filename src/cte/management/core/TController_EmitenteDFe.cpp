/*
 * Fetches the issuer of one company, or of the whole database, as a single entity.
 */
#include "cte/management/core/TController_EmitenteDFe.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TEmitenteDFe>::Ptr TController_EmitenteDFe::GetDao() { return NovoDao<TEmitenteDFe>(); }

std::unique_ptr<TEmitenteDFe> TController_EmitenteDFe::GetPorEmpresa(int32_t empresa_id) {
  auto dao = GetDao();
  // Zero or a negative id leaves the query unfiltered.
  if (empresa_id > 0) dao->AddEmpresaID(empresa_id);
  return dao->Find(1)->First();
}

}  // namespace cte::gestao
