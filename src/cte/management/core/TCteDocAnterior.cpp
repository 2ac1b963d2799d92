/*
 * Describes a previous document to the framework as a row of infodocanterior, tied to its CT-e by
 * codcte.
 */
#include "cte/management/core/TCteDocAnterior.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteDocAnterior::VxTipo() {
  // Codcte is a plain integer while Codparticipante is nullable, so a document can be held without
  // a participant but has no null form for its CT-e.
  static const TvxTipo tipo = DeclaraTipo<TCteDocAnterior>(
      "DTO.CteDocAnterior.TCteDocAnterior", {Tabela("infodocanterior", "infodocanterior", "ida")},
      {VX_PROP(TCteDocAnterior, Codinfodocanterior, Campo("codinfodocanterior", "codinfodocanterior", "ida"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteDocAnterior, Empresa_id, Campo("empresa_id", "empresa_id", "ida"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteDocAnterior, Codcte, Campo("codcte", "codcte", "ida"), FKPg{}),
       VX_PROP(TCteDocAnterior, Codparticipante, Campo("codparticipante", "codparticipante", "ida"), FKPg{}),
       VX_PROP(TCteDocAnterior, Chave, Campo("chave", "chave", "ida"), FormatField(44, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteDocAnterior)
