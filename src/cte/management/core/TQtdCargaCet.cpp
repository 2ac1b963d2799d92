/*
 * Binds the record's fields to their table columns and registers the entity with the framework.
 */
#include "cte/management/core/TQtdCargaCet.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TQtdCargaCet::VxTipo() {
  // Built on the first call and shared by later ones, so the returned reference stays valid for
  // the rest of the run.
  static const TvxTipo tipo = DeclaraTipo<TQtdCargaCet>(
      "DTO.QtdCargaCet.TQtdCargaCet", {Tabela("qtdcargacet", "", "qtd")},
      {VX_PROP(TQtdCargaCet, Codqtdcargacet, Campo("codqtdcargacet", "", "qtd"), PKPg{}),
       VX_PROP(TQtdCargaCet, Codcte, Campo("codcte", "", "qtd"), FKPg{}),
       VX_PROP(TQtdCargaCet, Unidade, Campo("unidade", "", "qtd"), FormatField(10, 0)),
       VX_PROP(TQtdCargaCet, Tipomedida, Campo("tipomedida", "", "qtd"), FormatField(20, 0)),
       VX_PROP(TQtdCargaCet, Quantidade, Campo("quantidade", "", "qtd"))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TQtdCargaCet)
