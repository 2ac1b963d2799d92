/*
 * Gives access to rt_ccredpres and replaces its content from a JSON array through
 * SubstituirTabela, passing a label that names the resource and its table.
 */
#include "tax/rt/TController_RT_CCredPres.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "tax/rt/SubstituicaoRT.h"

namespace tax::rt {

vx::ivxDAO<TRT_CCredPres>::Ptr TController_RT_CCredPres::GetDao() { return vx::TvxDAO<TRT_CCredPres>::New(vx::TConexaoDAO::GetConn(), true); }

void TController_RT_CCredPres::AtualizarByJson(const std::string& aJson) {
  substituicao::SubstituirTabela<TRT_CCredPres>(aJson, "credPresumido (rt_ccredpres)");
}

}  // namespace tax::rt
