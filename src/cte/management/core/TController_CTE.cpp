/*
 * Reads, saves and deletes cte rows through the DAO, each call on a DAO of its own. The two
 * methods that write a single column go round it with an update statement on the connection of
 * TConexaoDAO.
 */
#include "cte/management/core/TController_CTE.h"

#include "cte/management/core/ListaPorCte.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"

namespace cte::gestao {

vx::ivxDAO<TCTE>::Ptr TController_CTE::GetDao() { return NovoDao<TCTE>(); }

std::unique_ptr<TCTE> TController_CTE::Get(int32_t codcte) {
  return GetDao()->AddWhere("codcte", codcte, vx::twIgual)->Find(1)->First();
}

void TController_CTE::Salvar(TCTE& cte) { GetDao()->InsertOrUpdate(cte, 0); }

void TController_CTE::Excluir(int32_t codcte) {
  GetDao()->Delete({vx::TCampoValor::New("codcte", codcte, vx::twIgual)}, 0);
}

// The aggregate comes back in the Numerocte field of an object that stands for no single row:
// numbers 10 and 12 give 12, and adding 1 is left to the caller.
int32_t TController_CTE::UltimoNumero(int32_t codmodeloserie) {
  return GetDao()
      ->CamposAgrupado({vx::TCampoAgrupado::New("numerocte", vx::TCATMax)})
      ->AddWhere("codmodeloserie", codmodeloserie, vx::twIgual)
      ->Find(0)
      ->First()
      ->Numerocte;
}

// The count of changed rows is dropped, so a codcte without a row is not reported.
void TController_CTE::GravarCodigoNumerico(int32_t codcte, int32_t cnf) {
  (void)vx::TConexaoDAO::GetConn().Execute("update cte set cnf = :cnf where codcte = :codcte",
                                           {{"cnf", platform::db::Value(cnf)}, {"codcte", platform::db::Value(codcte)}});
}

void TController_CTE::GravarEmissao(int32_t codcte, vx::TDateTime datahora) {
  (void)vx::TConexaoDAO::GetConn().Execute(
      "update cte set datahoraemissao = :emissao where codcte = :codcte",
      {{"emissao", platform::db::Value(datahora)}, {"codcte", platform::db::Value(codcte)}});
}

}  // namespace cte::gestao
