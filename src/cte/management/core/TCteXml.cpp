/*
 * Describes the stored outcome to the framework as a row of xmlcte, the table TController_CteXml
 * reads and writes.
 */
#include "cte/management/core/TCteXml.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TCteXml::VxTipo() {
  // Codcte is marked as a foreign key, not as unique: keeping one row per CT-e rests on writes
  // going through TController_CteXml::Gravar. The 44 of Chaveacesso fits the bare digits; with the
  // "CTe" prefix a key would have 47 characters.
  static const TvxTipo tipo = DeclaraTipo<TCteXml>(
      "DTO.CteXml.TCteXml", {Tabela("xmlcte", "xmlcte", "xc")},
      {VX_PROP(TCteXml, Codxmlcte, Campo("codxmlcte", "codxmlcte", "xc"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteXml, Empresa_id, Campo("empresa_id", "empresa_id", "xc"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteXml, Codcte, Campo("codcte", "codcte", "xc"), FKPg{}),
       VX_PROP(TCteXml, Numerorecibo, Campo("numerorecibo", "numerorecibo", "xc"), FormatField(20, 0)),
       VX_PROP(TCteXml, Numeroprotocolo, Campo("numeroprotocolo", "numeroprotocolo", "xc"), FormatField(20, 0)),
       VX_PROP(TCteXml, Chaveacesso, Campo("chaveacesso", "chaveacesso", "xc"), FormatField(44, 0)),
       VX_PROP(TCteXml, Status, Campo("status", "status", "xc"), FormatField(30, 0))});
  return tipo;
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TCteXml)
