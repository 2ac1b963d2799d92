/*
 * Maps the city entity to a table and columns named differently per dialect, such as cidade in
 * PostgreSQL and cidades in MySQL.
 */
#include "framework/controllers/TCidade.h"

namespace vx {

const TvxTipo& TCidade::VxTipo() {
  // Both key markers sit on Codigomunicipio; Codcidade, the field lookups filter on, is an
  // ordinary column here.
  static const TvxTipo tipo = DeclaraTipo<TCidade>(
      "DTO.Cidade.TCidade", {Tabela("cidade", "cidades", "cid")},
      {VX_PROP(TCidade, Codcidade, Campo("codcidade", "id", "cid")),
       VX_PROP(TCidade, Codigomunicipio, Campo("codigomunicipio", "codigo", "cid"), PKPg{}, PKMy{}),
       VX_PROP(TCidade, Nomecidade, Campo("nomecidade", "nome", "cid"), FormatField(41, 0)),
       VX_PROP(TCidade, Uf, Campo("uf", "uf", "cid"), FormatField(2, 0)),
       VX_PROP(TCidade, Created_at, Campo("created_at", "created_at", "cid")),
       VX_PROP(TCidade, Updated_at, Campo("updated_at", "updated_at", "cid"))});
  return tipo;
}

}  // namespace vx

VX_REGISTRA_ENTIDADE(vx::TCidade)
