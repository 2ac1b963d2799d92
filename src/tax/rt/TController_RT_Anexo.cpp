#include "tax/rt/TController_RT_Anexo.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "framework/dao/TvxRTTI.h"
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

// Not through the data-access object's InsertOrUpdate: its dataset path writes
// a property by its select alias, and the annex type's alias is the JSON name
// "TipoNomenclatura", which is no column, so the type would be lost. The plain
// insert and update write column names.
void TController_RT_Anexo::Salvar(TRT_Anexo& Item) {
  auto& conn = vx::TConexaoDAO::GetConn();
  if (Item.Id > 0 && GetDao()->AddWhere("id", Item.Id, vx::twIgual)->Count() > 0) {
    GetDao()->Update(Item);
    return;
  }
  vx::TvxEntidadeLista<TRT_Anexo> lista;
  TRT_Anexo& novo = lista.Add();
  vx::TvxRTTI::CopyObject(Item, novo);
  if (novo.Id <= 0) {
    // The key is drawn here so that the caller's entity learns it.
    novo.Id = conn.ExecuteRaw("select nextval(pg_get_serial_sequence('rt_anexo', 'id'))::integer").field(0, 0).AsInt32();
  }
  GetDao()->Insert(false, lista, 0);
  Item.Id = novo.Id;
}

}  // namespace tax::rt
