/*
 * Describes rt_cst to the framework, pairing members with columns, and registers the entity.
 */
#include "tax/rt/TRT_CST.h"

#include "framework/FormatField.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TRT_CST::VxTipo() {
  // Cst is the only entry with a FormatField; the member is a string, so a code such as "000"
  // keeps its zeros. A flag added here reaches the tax rules only if the import from the official
  // array copies it and the rule provider passes it on, as both name the flags one by one.
  static const TvxTipo tipo = DeclaraTipo<TRT_CST>(
      "DTO.RT_CST.TRT_CST", {Tabela("rt_cst", "rt_cst", "c")},
      {VX_PROP(TRT_CST, Id, Campo("id", "id", "c"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TRT_CST, Cst, Campo("cst", "cst", "c"), FormatField(3, 0)),
       VX_PROP(TRT_CST, Descricaocst, Campo("descricaocst", "descricaocst", "c")),
       VX_PROP(TRT_CST, Indibscbs, Campo("indibscbs", "indibscbs", "c")),
       VX_PROP(TRT_CST, Indredbc, Campo("indredbc", "indredbc", "c")),
       VX_PROP(TRT_CST, Indredaliq, Campo("indredaliq", "indredaliq", "c")),
       VX_PROP(TRT_CST, Indtransfcred, Campo("indtransfcred", "indtransfcred", "c")),
       VX_PROP(TRT_CST, Inddif, Campo("inddif", "inddif", "c")),
       VX_PROP(TRT_CST, Indajustecompet, Campo("indajustecompet", "indajustecompet", "c")),
       VX_PROP(TRT_CST, Indibscbsmono, Campo("indibscbsmono", "indibscbsmono", "c")),
       VX_PROP(TRT_CST, Indcredpresibszfm, Campo("indcredpresibszfm", "indcredpresibszfm", "c")),
       VX_PROP(TRT_CST, Publicacao, Campo("publicacao", "publicacao", "c")),
       VX_PROP(TRT_CST, Iniciovigencia, Campo("iniciovigencia", "iniciovigencia", "c")),
       VX_PROP(TRT_CST, Fimvigencia, Campo("fimvigencia", "fimvigencia", "c"))});
  return tipo;
}

}  // namespace tax::rt

// Placed after the namespace, so the type needs its full name.
VX_REGISTRA_ENTIDADE(tax::rt::TRT_CST)
