/*
 * Describes rt_aliquota to the framework by pairing each member with its column, and registers the
 * entity so that generic code such as TvxDAO can work with it.
 */
#include "tax/rt/TRT_Aliquota.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TRT_Aliquota::VxTipo() {
  // A local static is built on the first call, once even when threads arrive together, and the
  // reference returned stays valid until the program ends. Id alone carries the key and
  // autoincrement marks.
  static const TvxTipo tipo = DeclaraTipo<TRT_Aliquota>(
      "DTO.RT_Aliquota.TRT_Aliquota", {Tabela("rt_aliquota", "rt_aliquota", "al")},
      {VX_PROP(TRT_Aliquota, Id, Campo("id", "id", "al"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TRT_Aliquota, Dtinivig, Campo("dtinivig", "dtinivig", "al")),
       VX_PROP(TRT_Aliquota, Dtfimvig, Campo("dtfimvig", "dtfimvig", "al")),
       VX_PROP(TRT_Aliquota, Uf, Campo("uf", "uf", "al")),
       VX_PROP(TRT_Aliquota, Codmunicipio, Campo("codmunicipio", "codmunicipio", "al")),
       VX_PROP(TRT_Aliquota, Pcbs, Campo("pcbs", "pcbs", "al")),
       VX_PROP(TRT_Aliquota, Pibsuf, Campo("pibsuf", "pibsuf", "al")),
       VX_PROP(TRT_Aliquota, Pibsmun, Campo("pibsmun", "pibsmun", "al")),
       VX_PROP(TRT_Aliquota, Pis, Campo("pis", "pis", "al")),
       VX_PROP(TRT_Aliquota, Descricao, Campo("descricao", "descricao", "al")),
       VX_PROP(TRT_Aliquota, Created_at, Campo("created_at", "created_at", "al")),
       VX_PROP(TRT_Aliquota, Updated_at, Campo("updated_at", "updated_at", "al"))});
  return tipo;
}

}  // namespace tax::rt

// Stands outside the namespace, hence the full type name.
VX_REGISTRA_ENTIDADE(tax::rt::TRT_Aliquota)
