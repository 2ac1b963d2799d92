/*
 * Describes a document referenced by a CT-e OS to the framework as a row of cte_infdocref.
 */
#include "cte/management/core/TCteInfDocRef.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteInfDocRef::VxTipo() {
  // One row shape serves a document named by number, series and date as well as one named by its
  // key in chbpe. Demi is nullable, so a missing date is a null; Vdoc is not, so an unset value
  // reads as 0.
  static const TvxTipo tipo = DeclaraTipo<TCteInfDocRef>(
      "DTO.CteInfDocRef.TCteInfDocRef", {Tabela("cte_infdocref", "cte_infdocref", "cidr")},
      {VX_PROP(TCteInfDocRef, Codcte_infdocref, Campo("codcte_infdocref", "codcte_infdocref", "cidr"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteInfDocRef, Empresa_id, Campo("empresa_id", "empresa_id", "cidr"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteInfDocRef, Codcte, Campo("codcte", "codcte", "cidr"), FKPg{}),
       VX_PROP(TCteInfDocRef, Ndoc, Campo("ndoc", "ndoc", "cidr"), FormatField(20, 0)),
       VX_PROP(TCteInfDocRef, Serie, Campo("serie", "serie", "cidr"), FormatField(3, 0)),
       VX_PROP(TCteInfDocRef, Subserie, Campo("subserie", "subserie", "cidr"), FormatField(3, 0)),
       VX_PROP(TCteInfDocRef, Demi, Campo("demi", "demi", "cidr")),
       VX_PROP(TCteInfDocRef, Vdoc, Campo("vdoc", "vdoc", "cidr")),
       VX_PROP(TCteInfDocRef, Chbpe, Campo("chbpe", "chbpe", "cidr"), FormatField(44, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteInfDocRef)
