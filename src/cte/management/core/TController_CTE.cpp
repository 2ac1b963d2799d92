#include "cte/management/core/TController_CTE.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCTE>::Ptr TController_CTE::GetDao() { return NovoDao<TCTE>(); }

std::unique_ptr<TCTE> TController_CTE::Get(int32_t codcte) {
  return GetDao()->AddWhere("codcte", codcte, vx::twIgual)->Find(1)->First();
}

void TController_CTE::Salvar(TCTE& cte) { GetDao()->InsertOrUpdate(cte, 0); }

void TController_CTE::Excluir(int32_t codcte) {
  GetDao()->Delete({vx::TCampoValor::New("codcte", codcte, vx::twIgual)}, 0);
}

int32_t TController_CTE::UltimoNumero(int32_t codmodeloserie) {
  return GetDao()
      ->CamposAgrupado({vx::TCampoAgrupado::New("numerocte", vx::TCATMax)})
      ->AddWhere("codmodeloserie", codmodeloserie, vx::twIgual)
      ->Find(0)
      ->First()
      ->Numerocte;
}

}  // namespace cte::gestao
