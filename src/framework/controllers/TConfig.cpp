/*
 * Maps one setting to its row, with a different primary key in each dialect, and registers the
 * type.
 */
#include "framework/controllers/TConfig.h"

namespace vx {

const TvxTipo& TConfig::VxTipo() {
  // In PostgreSQL codconfig alone is the key, and id and empresa_id are left out. In MySQL
  // codconfig is left out and the key is id, empresa_id, chave, nome and identificador together.
  static const TvxTipo tipo = DeclaraTipo<TConfig>(
      "DTO.Config.TConfig", {Tabela("config", "configs", "c")},
      {VX_PROP(TConfig, Id, Campo("id", "id", "c"), IgnorePg{}, PKMy{}, AutoIncMy{}),
       VX_PROP(TConfig, Empresa_id, Campo("empresa_id", "empresa_id", "c"), IgnorePg{}, PKMy{}),
       VX_PROP(TConfig, Codconfig, Campo("codconfig", "codconfig", "c"), PKPg{}, IgnoreMy{}),
       VX_PROP(TConfig, Chave, Campo("chave", "chave", "c"), PKMy{}, FormatField(255, 0)),
       VX_PROP(TConfig, Nome, Campo("nome", "nome", "c"), PKMy{}, FormatField(255, 0)),
       VX_PROP(TConfig, Identificador, Campo("identificador", "identificador", "c"), PKMy{}, FormatField(255, 0)),
       VX_PROP(TConfig, Conteudo, Campo("conteudo", "conteudo", "c")),
       VX_PROP(TConfig, Created_at, Campo("created_at", "created_at", "c")),
       VX_PROP(TConfig, Updated_at, Campo("updated_at", "updated_at", "c"))});
  return tipo;
}

}  // namespace vx

VX_REGISTRA_ENTIDADE(vx::TConfig)
