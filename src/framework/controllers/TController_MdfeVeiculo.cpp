/*
 * Looks a vehicle up by codveiculomdfe, the key in PostgreSQL, over the main connection; GetConn
 * throws EvxDAO when none was set.
 */
#include "framework/controllers/TController_MdfeVeiculo.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {

ivxDAO<TMdfeVeiculo>::Ptr TController_MdfeVeiculo::GetDao() {
  return TvxDAO<TMdfeVeiculo>::New(TConexaoDAO::GetConn(), true);
}

std::unique_ptr<TMdfeVeiculo> TController_MdfeVeiculo::Get(int32_t codveiculomdfe) {
  return GetDao()->AddWhere("codveiculomdfe", codveiculomdfe, twIgual)->Find(1)->First();
}

}  // namespace vx
