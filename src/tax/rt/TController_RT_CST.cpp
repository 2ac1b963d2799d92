/*
 * Looks up a CST row by its code; nothing is trimmed or padded here, so the caller supplies the
 * code as stored.
 */
#include "tax/rt/TController_RT_CST.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace tax::rt {

vx::ivxDAO<TRT_CST>::Ptr TController_RT_CST::GetDao() {
  return vx::TvxDAO<TRT_CST>::New(vx::TConexaoDAO::GetConn(), true);
}

std::unique_ptr<TRT_CST> TController_RT_CST::Get(const std::string& CST) {
  return GetDao()->AddWhere("cst", CST, vx::twIgual)->Find(0)->First();
}

}  // namespace tax::rt
