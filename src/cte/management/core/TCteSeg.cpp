/*
 * Describes an insurance of a CT-e to the framework as a row of cte_seg.
 */
#include "cte/management/core/TCteSeg.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteSeg::VxTipo() {
  // Respseg, Xseg and Napol have no nullable form, so a missing detail is an empty string. Napol
  // is text, which keeps leading zeros.
  static const TvxTipo tipo = DeclaraTipo<TCteSeg>(
      "DTO.CteSeg.TCteSeg", {Tabela("cte_seg", "cte_seg", "cs")},
      {VX_PROP(TCteSeg, Codcte_seg, Campo("codcte_seg", "codcte_seg", "cs"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteSeg, Empresa_id, Campo("empresa_id", "empresa_id", "cs"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteSeg, Codcte, Campo("codcte", "codcte", "cs"), FKPg{}),
       VX_PROP(TCteSeg, Respseg, Campo("respseg", "respseg", "cs"), FormatField(10, 0)),
       VX_PROP(TCteSeg, Xseg, Campo("xseg", "xseg", "cs"), FormatField(30, 0)),
       VX_PROP(TCteSeg, Napol, Campo("napol", "napol", "cs"), FormatField(20, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteSeg)
