/*
 * Describes the correction letter to the framework: VxTipo ties the properties to columns of
 * cte_cce, and the registration at the end makes the class known.
 */
#include "cte/management/core/TCteCCe.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteCCe::VxTipo() {
  // Built on the first call and shared by later ones, as the returned reference must outlive the
  // call. Datahoraevento is the one nullable property, so a letter without an event time stays
  // distinct from one that has it.
  static const TvxTipo tipo = DeclaraTipo<TCteCCe>(
      "DTO.CteCCe.TCteCCe", {Tabela("cte_cce", "cte_cce", "cce")},
      {VX_PROP(TCteCCe, Codcte_cce, Campo("codcte_cce", "codcte_cce", "cce"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteCCe, Empresa_id, Campo("empresa_id", "empresa_id", "cce"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteCCe, Codcte, Campo("codcte", "codcte", "cce"), FKPg{}),
       VX_PROP(TCteCCe, Nseqevento, Campo("nseqevento", "nseqevento", "cce")),
       VX_PROP(TCteCCe, Datahoraevento, Campo("datahoraevento", "datahoraevento", "cce")),
       VX_PROP(TCteCCe, Numeroprotocolo, Campo("numeroprotocolo", "numeroprotocolo", "cce"), FormatField(20, 0)),
       VX_PROP(TCteCCe, Status, Campo("status", "status", "cce"), FormatField(20, 0)),
       VX_PROP(TCteCCe, Mensagem, Campo("mensagem", "mensagem", "cce"), FormatField(500, 0)),
       VX_PROP(TCteCCe, Datacadastro, Campo("datacadastro", "datacadastro", "cce")),
       VX_PROP(TCteCCe, Nomearquivoxml, Campo("nomearquivoxml", "nomearquivoxml", "cce"), FormatField(100, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteCCe)
