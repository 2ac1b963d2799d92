/*
 * Get filters on codcfop through the object from GetDao, which throws EvxDAO when no main
 * connection was set.
 */
#include "framework/controllers/TController_CFOP.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {

ivxDAO<TCfop>::Ptr TController_CFOP::GetDao() { return TvxDAO<TCfop>::New(TConexaoDAO::GetConn(), true); }

std::unique_ptr<TCfop> TController_CFOP::Get(int32_t codcfop) {
  return GetDao()->AddWhere("codcfop", codcfop, twIgual)->Find(1)->First();
}

}  // namespace vx
