/*
 * Looks a participant up by codparticipante; the left join declared in TParticipante brings the
 * city's data in the same read, so one without a city still comes back.
 */
#include "framework/controllers/TController_Participante.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {

ivxDAO<TParticipante>::Ptr TController_Participante::GetDao() {
  return TvxDAO<TParticipante>::New(TConexaoDAO::GetConn(), true);
}

std::unique_ptr<TParticipante> TController_Participante::Get(int32_t codparticipante) {
  return GetDao()->AddWhere("codparticipante", codparticipante, twIgual)->Find(1)->First();
}

}  // namespace vx
