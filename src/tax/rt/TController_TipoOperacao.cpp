/*
 * Finds the classification code of an operation type with a query for that single column, after
 * answering id 0 without touching the database.
 */
#include "tax/rt/TController_TipoOperacao.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace tax::rt {

vx::ivxDAO<TTipoOperacao>::Ptr TController_TipoOperacao::GetDao() {
  return vx::TvxDAO<TTipoOperacao>::New(vx::TConexaoDAO::GetConn(), true);
}

std::string TController_TipoOperacao::GetCClassTrib(int32_t id) {
  if (id == 0) return {};
  return GetDao()->Campos({"cclasstrib"})->AddWhere("id", id, vx::twIgual)->Find(1)->First()->Cclasstrib;
}

}  // namespace tax::rt
