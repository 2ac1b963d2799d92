/*
 * Describes the downloaded CST object to the entity framework by pairing each member with its
 * lower-case field name, and registers the type.
 */
#include "tax/rt/TCST_Consulta_Gov.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TCST_Consulta_Gov::VxTipo() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A member added to the class needs its own VX_PROP here, or the descriptor does not know
  // it. The last entry is a nested list of entities, not a single column value.
  static const TvxTipo tipo = DeclaraTipo<TCST_Consulta_Gov>(
      "DTO.Cst_Classtrib_Consulta_Gov.TCST_Consulta_Gov", {},
      {VX_PROP(TCST_Consulta_Gov, Cst, Campo("cst", "cst")),
       VX_PROP(TCST_Consulta_Gov, Descricaocst, Campo("descricaocst", "descricaocst")),
       VX_PROP(TCST_Consulta_Gov, Indibscbs, Campo("indibscbs", "indibscbs")),
       VX_PROP(TCST_Consulta_Gov, Indredbc, Campo("indredbc", "indredbc")),
       VX_PROP(TCST_Consulta_Gov, Indredaliq, Campo("indredaliq", "indredaliq")),
       VX_PROP(TCST_Consulta_Gov, Indtransfcred, Campo("indtransfcred", "indtransfcred")),
       VX_PROP(TCST_Consulta_Gov, Inddif, Campo("inddif", "inddif")),
       VX_PROP(TCST_Consulta_Gov, Indajustecompet, Campo("indajustecompet", "indajustecompet")),
       VX_PROP(TCST_Consulta_Gov, Indibscbsmono, Campo("indibscbsmono", "indibscbsmono")),
       VX_PROP(TCST_Consulta_Gov, Indcredpresibszfm, Campo("indcredpresibszfm", "indcredpresibszfm")),
       VX_PROP(TCST_Consulta_Gov, Publicacao, Campo("publicacao", "publicacao")),
       VX_PROP(TCST_Consulta_Gov, Iniciovigencia, Campo("iniciovigencia", "iniciovigencia")),
       VX_PROP(TCST_Consulta_Gov, Fimvigencia, Campo("fimvigencia", "fimvigencia")),
       VX_PROP(TCST_Consulta_Gov, classificacoesTributarias,
               Campo("classificacoestributarias", "classificacoestributarias"))});
  return tipo;
}

}  // namespace tax::rt

// Stands outside the namespace, hence the fully qualified name.
VX_REGISTRA_ENTIDADE(tax::rt::TCST_Consulta_Gov)
