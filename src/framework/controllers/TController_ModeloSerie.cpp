/*
 * Looks up series by codmodeloserie over the main connection, either the whole entity or just its
 * model.
 */
#include "framework/controllers/TController_ModeloSerie.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {

ivxDAO<TModeloSerie>::Ptr TController_ModeloSerie::GetDao() {
  return TvxDAO<TModeloSerie>::New(TConexaoDAO::GetConn(), true);
}

std::unique_ptr<TModeloSerie> TController_ModeloSerie::Get(int32_t codmodeloserie) {
  return GetDao()->AddWhere("codmodeloserie", codmodeloserie, twIgual)->Find(1)->First();
}

std::string TController_ModeloSerie::GetModelo(int32_t codmodeloserie) {
  // Returns before GetDao, so no connection is needed here.
  if (codmodeloserie <= 0) return {};
  // Only modelo is selected; with no match it stays empty.
  return GetDao()->Campos({"modelo"})->AddWhere("codmodeloserie", codmodeloserie, twIgual)->Find(1)->First()->Modelo;
}

}  // namespace vx
