/*
 * Keeps the ctenf rows of a CT-e; GetPorChave serves both the check for a listed key and the fetch
 * of a row to edit.
 */
#include "cte/management/core/TController_CteNf.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteNf>::Ptr TController_CteNf::GetDao() { return NovoDao<TCteNf>(); }

std::unique_ptr<vx::TvxEntidadeLista<TCteNf>> TController_CteNf::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteNf>(GetDao(), "codcte", codcte, "codctenf");
}

void TController_CteNf::ExcluirPorCte(int32_t codcte) {
  GetDao()->Delete({vx::TCampoValor::New("codcte", codcte, vx::twIgual)}, 0);
}

std::unique_ptr<TCteNf> TController_CteNf::GetPorChave(int32_t codcte, const std::string& chaveacesso) {
  auto nf = GetDao()
                ->AddWhere("codcte", codcte, vx::twIgual)
                ->AddWhere("chaveacesso", chaveacesso, vx::twIgual)
                ->Order("codctenf")
                ->Find(1)
                ->First();
  // Set on the empty object too, so that a caller can fill it and pass it to Salvar as a new row
  // of this CT-e.
  nf->Codcte = codcte;
  return nf;
}

// Has to test Codctenf, because GetPorChave fills Codcte even when nothing was found.
bool TController_CteNf::TemChave(int32_t codcte, const std::string& chaveacesso) {
  return GetPorChave(codcte, chaveacesso)->Codctenf > 0;
}

void TController_CteNf::Salvar(TCteNf& nf) { GetDao()->InsertOrUpdate(nf, 0); }

}  // namespace cte::gestao
