/*
 * Describes rt_anexo to the framework, pairing members with columns and giving one of them a
 * second name, and registers the entity.
 */
#include "tax/rt/TRT_Anexo.h"

#include "framework/AliasCampo.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TRT_Anexo::VxTipo() {
  // The alias on Tipoanexo adds the name used by the official data, while the column keeps its
  // own. Whether a column can be null is decided by the member type in the header: Tipopermissao
  // can hold null, whereas Descranexo is a plain string and has no state for a missing value
  // besides empty text.
  static const TvxTipo tipo = DeclaraTipo<TRT_Anexo>(
      "DTO.RT_Anexo.TRT_Anexo", {Tabela("rt_anexo", "rt_anexo", "a")},
      {VX_PROP(TRT_Anexo, Id, Campo("id", "id", "a"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TRT_Anexo, Nroanexo, Campo("nroanexo", "nroanexo", "a")),
       VX_PROP(TRT_Anexo, Codncmnbs, Campo("codncmnbs", "codncmnbs", "a")),
       VX_PROP(TRT_Anexo, Tipoanexo, Campo("tipoanexo", "tipoanexo", "a"), AliasCampo("TipoNomenclatura")),
       VX_PROP(TRT_Anexo, Dthinivig, Campo("dthinivig", "dthinivig", "a")),
       VX_PROP(TRT_Anexo, Dthfimvig, Campo("dthfimvig", "dthfimvig", "a")),
       VX_PROP(TRT_Anexo, Tipopermissao, Campo("tipopermissao", "tipopermissao", "a")),
       VX_PROP(TRT_Anexo, Descrcondicao, Campo("descrcondicao", "descrcondicao", "a")),
       VX_PROP(TRT_Anexo, Descrexcecao, Campo("descrexcecao", "descrexcecao", "a")),
       VX_PROP(TRT_Anexo, Texobservacao, Campo("texobservacao", "texobservacao", "a")),
       VX_PROP(TRT_Anexo, Nroitemanexolei, Campo("nroitemanexolei", "nroitemanexolei", "a")),
       VX_PROP(TRT_Anexo, Descritemanexo, Campo("descritemanexo", "descritemanexo", "a")),
       VX_PROP(TRT_Anexo, Descranexo, Campo("descranexo", "descranexo", "a"))});
  return tipo;
}

}  // namespace tax::rt

// The macro follows the closing of the namespace, so the type is written with its full name.
VX_REGISTRA_ENTIDADE(tax::rt::TRT_Anexo)
