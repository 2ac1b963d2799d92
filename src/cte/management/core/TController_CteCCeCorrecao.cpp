/*
 * Keeps the single corrections of a letter in cte_cce_correcao, saved one by one and listed or
 * deleted together by the letter's key.
 */
#include "cte/management/core/TController_CteCCeCorrecao.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteCCeCorrecao>::Ptr TController_CteCCeCorrecao::GetDao() { return NovoDao<TCteCCeCorrecao>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteCCeCorrecao>> TController_CteCCeCorrecao::ListarPorCCe(int32_t codcte_cce) {
  return ListarPor<TCteCCeCorrecao>(GetDao(), "codcte_cce", codcte_cce, "ordem");
}

void TController_CteCCeCorrecao::Salvar(TCteCCeCorrecao& correcao) { GetDao()->InsertOrUpdate(correcao, 0); }

// Deletes by the letter's key and not the correction's own, leaving the letter itself in place.
void TController_CteCCeCorrecao::ExcluirPorCCe(int32_t codcte_cce) {
  GetDao()->Delete({vx::TCampoValor::New("codcte_cce", codcte_cce, vx::twIgual)}, 0);
}

}  // namespace cte::gestao
