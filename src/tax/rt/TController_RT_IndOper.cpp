/*
 * Gives access to rt_indoper and hands the JSON import to SubstituirTabela, with the entity type
 * selecting the table and a label naming the resource.
 */
#include "tax/rt/TController_RT_IndOper.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "tax/rt/SubstituicaoRT.h"

namespace tax::rt {

vx::ivxDAO<TRT_IndOper>::Ptr TController_RT_IndOper::GetDao() { return vx::TvxDAO<TRT_IndOper>::New(vx::TConexaoDAO::GetConn(), true); }

void TController_RT_IndOper::AtualizarByJson(const std::string& aJson) {
  substituicao::SubstituirTabela<TRT_IndOper>(aJson, "indOper (rt_indoper)");
}

}  // namespace tax::rt
