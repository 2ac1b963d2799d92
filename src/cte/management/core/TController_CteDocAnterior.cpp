/*
 * Lists the previous documents of a CT-e and tells whether a given key is among them, both within
 * that one CT-e.
 */
#include "cte/management/core/TController_CteDocAnterior.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteDocAnterior>::Ptr TController_CteDocAnterior::GetDao() { return NovoDao<TCteDocAnterior>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteDocAnterior>> TController_CteDocAnterior::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteDocAnterior>(GetDao(), "codcte", codcte, "codinfodocanterior");
}

// No match gives an empty object whose key is 0, so a key above 0 means the row exists.
bool TController_CteDocAnterior::TemChave(int32_t codcte, const std::string& chave) {
  return GetDao()
             ->AddWhere("codcte", codcte, vx::twIgual)
             ->AddWhere("chave", chave, vx::twIgual)
             ->Find(1)
             ->First()
             ->Codinfodocanterior > 0;
}

}  // namespace cte::gestao
