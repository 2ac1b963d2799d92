/*
 * Describes a document carried by a CT-e to the framework as a row of ctenf. The same columns hold
 * electronic, paper and other documents, so which of them carry meaning depends on the kind of
 * document in the row.
 */
#include "cte/management/core/TCteNf.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteNf::VxTipo() {
  // Codctenf is marked PKPg without the AutoIncPG that the key of TCteXml carries, and there is no
  // empresa_id property, so entries copied from a sibling mapping do not fit here unchanged. The
  // two dates are plain TDate rather than nullable, and the amounts start at 0, so an amount never
  // filled in cannot be told from a real zero.
  static const TvxTipo tipo = DeclaraTipo<TCteNf>(
      "DTO.CteNf.TCteNf", {Tabela("ctenf", "", "cn")},
      {VX_PROP(TCteNf, Codctenf, Campo("codctenf", "", "cn"), PKPg{}),
       VX_PROP(TCteNf, Codcte, Campo("codcte", "", "cn"), FKPg{}),
       VX_PROP(TCteNf, Serie, Campo("serie", "", "cn"), FormatField(3, 0)),
       VX_PROP(TCteNf, Numero, Campo("numero", "", "cn")),
       VX_PROP(TCteNf, Dataemissao, Campo("dataemissao", "", "cn")),
       VX_PROP(TCteNf, Cfop, Campo("cfop", "", "cn")),
       VX_PROP(TCteNf, Modelo, Campo("modelo", "", "cn"), FormatField(30, 0)),
       VX_PROP(TCteNf, Numeroromaneio, Campo("numeroromaneio", "", "cn"), FormatField(20, 0)),
       VX_PROP(TCteNf, Numeropedido, Campo("numeropedido", "", "cn"), FormatField(20, 0)),
       VX_PROP(TCteNf, Dataentrega, Campo("dataentrega", "", "cn")),
       VX_PROP(TCteNf, Baseicms, Campo("baseicms", "", "cn")),
       VX_PROP(TCteNf, Valoricms, Campo("valoricms", "", "cn")),
       VX_PROP(TCteNf, Basest, Campo("basest", "", "cn")),
       VX_PROP(TCteNf, Valorst, Campo("valorst", "", "cn")),
       VX_PROP(TCteNf, Valorprodutos, Campo("valorprodutos", "", "cn")),
       VX_PROP(TCteNf, Valortotal, Campo("valortotal", "", "cn")),
       VX_PROP(TCteNf, Pesototal, Campo("pesototal", "", "cn")),
       VX_PROP(TCteNf, Pin, Campo("pin", "", "cn"), FormatField(9, 0)),
       VX_PROP(TCteNf, Tipounidade, Campo("tipounidade", "", "cn"), FormatField(21, 0)),
       VX_PROP(TCteNf, Chaveacesso, Campo("chaveacesso", "", "cn"), FormatField(44, 0)),
       VX_PROP(TCteNf, Tipooutrosdoc, Campo("tipooutrosdoc", "", "cn"), FormatField(15, 0)),
       VX_PROP(TCteNf, Descricao, Campo("descricao", "", "cn"), FormatField(100, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteNf)
