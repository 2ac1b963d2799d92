/*
 * Describes a CT-e remark to the framework as a row of obscte.
 */
#include "cte/management/core/TCteObs.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteObs::VxTipo() {
  // Remarks for both audiences share the table and differ by Tipo, so a query for one kind has to
  // filter on it besides codcte.
  static const TvxTipo tipo = DeclaraTipo<TCteObs>(
      "DTO.CteObs.TCteObs", {Tabela("obscte", "obscte", "oct")},
      {VX_PROP(TCteObs, Codobscte, Campo("codobscte", "codobscte", "oct"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteObs, Empresa_id, Campo("empresa_id", "empresa_id", "oct"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteObs, Codcte, Campo("codcte", "codcte", "oct"), FKPg{}),
       VX_PROP(TCteObs, Tipo, Campo("tipo", "tipo", "oct"), FormatField(15, 0)),
       VX_PROP(TCteObs, Xcampo, Campo("xcampo", "xcampo", "oct"), FormatField(20, 0)),
       VX_PROP(TCteObs, Xtexto, Campo("xtexto", "xtexto", "oct"), FormatField(160, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteObs)
