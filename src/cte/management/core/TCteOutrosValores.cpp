/*
 * Describes one price component to the framework as a row of cteoutrosvalores; a CT-e with several
 * components has several rows under the same codcte.
 */
#include "cte/management/core/TCteOutrosValores.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteOutrosValores::VxTipo() {
  // A component is named by the text in Descricao, not by a foreign key, so code looking for a
  // given one must match that text.
  static const TvxTipo tipo = DeclaraTipo<TCteOutrosValores>(
      "DTO.CteOutrosValores.TCteOutrosValores", {Tabela("cteoutrosvalores", "cteoutrosvalores", "cov")},
      {VX_PROP(TCteOutrosValores, Codcteoutrosvalores, Campo("codcteoutrosvalores", "codcteoutrosvalores", "cov"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteOutrosValores, Empresa_id, Campo("empresa_id", "empresa_id", "cov"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteOutrosValores, Codcte, Campo("codcte", "codcte", "cov"), FKPg{}),
       VX_PROP(TCteOutrosValores, Descricao, Campo("descricao", "descricao", "cov"), FormatField(15, 0)),
       VX_PROP(TCteOutrosValores, Valortotal, Campo("valortotal", "valortotal", "cov"))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteOutrosValores)
