/*
 * Gives access to rt_anexo and replaces its content: the file import only loads the text and
 * passes it to the JSON import, which leaves the work to SubstituirTabela, while Salvar writes a
 * single row.
 */
#include "tax/rt/TController_RT_Anexo.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "tax/rt/SubstituicaoRT.h"

namespace tax::rt {

vx::ivxDAO<TRT_Anexo>::Ptr TController_RT_Anexo::GetDao() {
  return vx::TvxDAO<TRT_Anexo>::New(vx::TConexaoDAO::GetConn(), true);
}

void TController_RT_Anexo::AtualizarByJson(const std::string& aJson) {
  substituicao::SubstituirTabela<TRT_Anexo>(aJson, "anexos (rt_anexo)");
}

void TController_RT_Anexo::AtualizarByArquivo(const std::string& Arquivo) {
  AtualizarByJson(vx::lista_detail::LeArquivo(Arquivo));
}

void TController_RT_Anexo::Salvar(TRT_Anexo& Item) { GetDao()->InsertOrUpdate(Item, 0); }

}  // namespace tax::rt
