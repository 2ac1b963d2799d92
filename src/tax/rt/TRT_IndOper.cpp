/*
 * Describes rt_indoper to the framework, pairing members with columns, and registers the entity
 * used by the import and the data-access object of this table.
 */
#include "tax/rt/TRT_IndOper.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TRT_IndOper::VxTipo() {
  // Built once and shared by later callers. Each entry names its member and its column separately,
  // so renaming a member leaves the column name as it is, and a renamed column has to be changed
  // here by hand.
  static const TvxTipo tipo = DeclaraTipo<TRT_IndOper>(
      "DTO.RT_IndOper.TRT_IndOper", {Tabela("rt_indoper", "rt_indoper", "io")},
      {VX_PROP(TRT_IndOper, Id, Campo("id", "id", "io"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TRT_IndOper, Codoperacao, Campo("codoperacao", "codoperacao", "io")),
       VX_PROP(TRT_IndOper, Nomeoperacao, Campo("nomeoperacao", "nomeoperacao", "io")),
       VX_PROP(TRT_IndOper, Texdisplegal, Campo("texdisplegal", "texdisplegal", "io")),
       VX_PROP(TRT_IndOper, Texlocaloperacao, Campo("texlocaloperacao", "texlocaloperacao", "io")),
       VX_PROP(TRT_IndOper, Texlocalfornec, Campo("texlocalfornec", "texlocalfornec", "io")),
       VX_PROP(TRT_IndOper, Texcaractfornec, Campo("texcaractfornec", "texcaractfornec", "io")),
       VX_PROP(TRT_IndOper, Dthpublicacao, Campo("dthpublicacao", "dthpublicacao", "io")),
       VX_PROP(TRT_IndOper, Dthinivig, Campo("dthinivig", "dthinivig", "io")),
       VX_PROP(TRT_IndOper, Dthfimvig, Campo("dthfimvig", "dthfimvig", "io"))});
  return tipo;
}

}  // namespace tax::rt

// Uses the full type name because the namespace is already closed.
VX_REGISTRA_ENTIDADE(tax::rt::TRT_IndOper)
