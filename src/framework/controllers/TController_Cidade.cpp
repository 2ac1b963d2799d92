/*
 * Reads cities by codcidade over the main connection, which must be set first.
 */
#include "framework/controllers/TController_Cidade.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {

ivxDAO<TCidade>::Ptr TController_Cidade::GetDao() { return TvxDAO<TCidade>::New(TConexaoDAO::GetConn(), true); }

std::unique_ptr<TCidade> TController_Cidade::Get(int32_t codcidade) {
  return GetDao()->AddWhere("codcidade", codcidade, twIgual)->Find(0)->First();
}

std::string TController_Cidade::GetUF(int32_t codcidade) {
  // Only uf is selected. With no match First() still gives an entity, whose Uf is empty.
  return GetDao()->Campos({"uf"})->AddWhere("codcidade", codcidade, twIgual)->Find(1)->First()->Uf;
}

}  // namespace vx
