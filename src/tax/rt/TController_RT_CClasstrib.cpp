/*
 * Looks up classifications by code through conditions chained on a new data-access object.
 */
#include "tax/rt/TController_RT_CClasstrib.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace tax::rt {

vx::ivxDAO<TRT_CClasstrib>::Ptr TController_RT_CClasstrib::GetDao() {
  return vx::TvxDAO<TRT_CClasstrib>::New(vx::TConexaoDAO::GetConn(), true);
}

std::unique_ptr<TRT_CClasstrib> TController_RT_CClasstrib::Get(const std::string& cclasstrib) {
  return GetDao()->AddWhere("cclasstrib", cclasstrib, vx::twIgual)->Find(0)->First();
}

bool TController_RT_CClasstrib::ExigeTribRegular(const std::string& cclasstrib) {
  // Only this column is selected, so the rest of the entity says nothing about the row. An unknown
  // code gives a default entity, whose flag is false.
  return GetDao()->Campos({"indtribregular"})->AddWhere("cclasstrib", cclasstrib, vx::twIgual)->Find(1)->First()
      ->Indtribregular;
}

}  // namespace tax::rt
