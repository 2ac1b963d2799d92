/*
 * Describes one correction to the framework as a row of cte_cce_correcao, which hangs on its
 * letter through codcte_cce and reaches the CT-e only through that letter.
 */
#include "cte/management/core/TCteCCeCorrecao.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteCCeCorrecao::VxTipo() {
  // Column names are plain strings, so a misspelt one still compiles. A new property needs both
  // its member in the header and an entry here.
  static const TvxTipo tipo = DeclaraTipo<TCteCCeCorrecao>(
      "DTO.CteCCeCorrecao.TCteCCeCorrecao", {Tabela("cte_cce_correcao", "cte_cce_correcao", "ccec")},
      {VX_PROP(TCteCCeCorrecao, Codcte_cce_correcao, Campo("codcte_cce_correcao", "codcte_cce_correcao", "ccec"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteCCeCorrecao, Empresa_id, Campo("empresa_id", "empresa_id", "ccec"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteCCeCorrecao, Codcte_cce, Campo("codcte_cce", "codcte_cce", "ccec"), FKPg{}),
       VX_PROP(TCteCCeCorrecao, Ordem, Campo("ordem", "ordem", "ccec")),
       VX_PROP(TCteCCeCorrecao, Grupoalterado, Campo("grupoalterado", "grupoalterado", "ccec"), FormatField(20, 0)),
       VX_PROP(TCteCCeCorrecao, Campoalterado, Campo("campoalterado", "campoalterado", "ccec"), FormatField(20, 0)),
       VX_PROP(TCteCCeCorrecao, Valoralterado, Campo("valoralterado", "valoralterado", "ccec"), FormatField(500, 0)),
       VX_PROP(TCteCCeCorrecao, Nroitemalterado, Campo("nroitemalterado", "nroitemalterado", "ccec"))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteCCeCorrecao)
