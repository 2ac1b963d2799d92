/*
 * Describes the CFOP entity to the data-access layer: the table cfop, its alias cf and the column
 * behind each field. VxTipo builds that description on its first call and hands out the same
 * object from then on.
 */
#include "framework/controllers/TCfop.h"

namespace vx {

const TvxTipo& TCfop::VxTipo() {
  // Initialised once even if threads race into the first call, so the returned reference stays
  // valid until static objects are destroyed.
  static const TvxTipo tipo = DeclaraTipo<TCfop>(
      "DTO.CFOP.TCfop", {Tabela("cfop", "", "cf")},
      {VX_PROP(TCfop, Codcfop, Campo("codcfop", "", "cf"), PKPg{}),
       VX_PROP(TCfop, Codigo, Campo("codigo", "", "cf")),
       VX_PROP(TCfop, Nomecfop, Campo("nomecfop", "", "cf"), FormatField(80, 0)),
       VX_PROP(TCfop, CodPlanoConta, Campo("codplanoconta", "", "cf"), FKPg{}),
       VX_PROP(TCfop, Devolucao, Campo("devolucao", "", "cf")),
       VX_PROP(TCfop, TipoPreco, Campo("tipopreco", "", "cf"), FormatField(1, 0)),
       VX_PROP(TCfop, NaoAlteraEstoque, Campo("naoalteraestoque", "", "cf")),
       VX_PROP(TCfop, Transferencia, Campo("transferencia", "", "cf")),
       VX_PROP(TCfop, EhVenda, Campo("eh_venda", "", "cf")),
       VX_PROP(TCfop, EhCompra, Campo("eh_compra", "", "cf")),
       VX_PROP(TCfop, EhGerencial, Campo("eh_gerencial", "", "cf")),
       VX_PROP(TCfop, EhEntrada, Campo("eh_entrada", "", "cf")),
       VX_PROP(TCfop, EhSaida, Campo("eh_saida", "", "cf"))});
  return tipo;
}

}  // namespace vx

VX_REGISTRA_ENTIDADE(vx::TCfop)
