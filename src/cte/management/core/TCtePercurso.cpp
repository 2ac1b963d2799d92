/*
 * Describes one state on a CT-e's route to the framework as a row of cte_percurso.
 */
#include "cte/management/core/TCtePercurso.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCtePercurso::VxTipo() {
  // No column holds the position on the route, so the key is the one value a reader can sort by to
  // approach the order of entry.
  static const TvxTipo tipo = DeclaraTipo<TCtePercurso>(
      "DTO.CtePercurso.TCtePercurso", {Tabela("cte_percurso", "cte_percurso", "cpe")},
      {VX_PROP(TCtePercurso, Codcte_percurso, Campo("codcte_percurso", "codcte_percurso", "cpe"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCtePercurso, Empresa_id, Campo("empresa_id", "empresa_id", "cpe"), IgnorePg{}, FKMy{}),
       VX_PROP(TCtePercurso, Codcte, Campo("codcte", "codcte", "cpe"), FKPg{}),
       VX_PROP(TCtePercurso, Ufper, Campo("ufper", "ufper", "cpe"), FormatField(2, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCtePercurso)
