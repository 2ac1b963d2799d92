/*
 * Describes to the framework how the fields of TTipoOperacao map to the columns of table
 * tipooperacao, all under the alias t, and registers the entity.
 */
#include "tax/rt/TTipoOperacao.h"

#include "framework/FormatField.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TTipoOperacao::VxTipo() {
  // Built on the first call and shared by later ones, so the returned reference stays valid while
  // the program runs.
  static const TvxTipo tipo = DeclaraTipo<TTipoOperacao>(
      "DTO.TipoOperacao.TTipoOperacao", {Tabela("tipooperacao", "tipooperacao", "t")},
      {VX_PROP(TTipoOperacao, Id, Campo("id", "id", "t")),
       VX_PROP(TTipoOperacao, Descricao, Campo("descricao", "descricao", "t"), FormatField(100, 0)),
       VX_PROP(TTipoOperacao, Cclasstrib, Campo("cclasstrib", "cclasstrib", "t")),
       VX_PROP(TTipoOperacao, Indnfe, Campo("indnfe", "indnfe", "t")),
       VX_PROP(TTipoOperacao, Indnfse, Campo("indnfse", "indnfse", "t")),
       VX_PROP(TTipoOperacao, Indcte, Campo("indcte", "indcte", "t")),
       VX_PROP(TTipoOperacao, Indnfcom, Campo("indnfcom", "indnfcom", "t")),
       VX_PROP(TTipoOperacao, Rt_tpoper, Campo("rt_tpoper", "rt_tpoper", "t"), FormatField(40, 0))});
  return tipo;
}

}  // namespace tax::rt

// Stands outside the namespace, hence the fully qualified name.
VX_REGISTRA_ENTIDADE(tax::rt::TTipoOperacao)
