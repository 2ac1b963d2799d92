/*
 * Describes rt_cclasstrib to the framework, pairing members with columns, and registers the
 * entity. The same type serves the import, which receives it nested in the CST objects, and the
 * lookups by code, from which the rule provider takes the reductions and some of the flags.
 */
#include "tax/rt/TRT_CClasstrib.h"

namespace tax::rt {

using namespace vx;

// The description is created when first asked for and shared afterwards, so it has to be complete
// in this one expression; nothing is added to it later.
const TvxTipo& TRT_CClasstrib::VxTipo() {
  // A new column needs both a member in the header and an entry here, since a member without an
  // entry is absent from the description. Predibs and Predcbs are doubles, unlike the Currency
  // rates of TRT_Aliquota, and the rule provider converts them to Currency when it reads them.
  // Anexo is nullable, which keeps "no annex" apart from the number 0, and so is Fimvigencia, for
  // a classification with no end date. The short name "c" is also the one TRT_CST uses for rt_cst,
  // so it does not tell the two tables apart.
  static const TvxTipo tipo = DeclaraTipo<TRT_CClasstrib>(
      "DTO.RT_CClasstrib.TRT_CClasstrib", {Tabela("rt_cclasstrib", "rt_cclasstrib", "c")},
      {VX_PROP(TRT_CClasstrib, Id, Campo("id", "id", "c"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TRT_CClasstrib, Cst, Campo("cst", "cst", "c")),
       VX_PROP(TRT_CClasstrib, Cclasstrib, Campo("cclasstrib", "cclasstrib", "c")),
       VX_PROP(TRT_CClasstrib, Descricaoclasstrib, Campo("descricaoclasstrib", "descricaoclasstrib", "c")),
       VX_PROP(TRT_CClasstrib, Predibs, Campo("predibs", "predibs", "c")),
       VX_PROP(TRT_CClasstrib, Predcbs, Campo("predcbs", "predcbs", "c")),
       VX_PROP(TRT_CClasstrib, Indtribregular, Campo("indtribregular", "indtribregular", "c")),
       VX_PROP(TRT_CClasstrib, Indcredpresoper, Campo("indcredpresoper", "indcredpresoper", "c")),
       VX_PROP(TRT_CClasstrib, Indestornocred, Campo("indestornocred", "indestornocred", "c")),
       VX_PROP(TRT_CClasstrib, Monofasiasujeitaretencao, Campo("monofasiasujeitaretencao", "monofasiasujeitaretencao", "c")),
       VX_PROP(TRT_CClasstrib, Monofasiaretidaant, Campo("monofasiaretidaant", "monofasiaretidaant", "c")),
       VX_PROP(TRT_CClasstrib, Monofasiapadrao, Campo("monofasiapadrao", "monofasiapadrao", "c")),
       VX_PROP(TRT_CClasstrib, Publicacao, Campo("publicacao", "publicacao", "c")),
       VX_PROP(TRT_CClasstrib, Iniciovigencia, Campo("iniciovigencia", "iniciovigencia", "c")),
       VX_PROP(TRT_CClasstrib, Fimvigencia, Campo("fimvigencia", "fimvigencia", "c")),
       VX_PROP(TRT_CClasstrib, Tipoaliquota, Campo("tipoaliquota", "tipoaliquota", "c")),
       VX_PROP(TRT_CClasstrib, Indnfe, Campo("indnfe", "indnfe", "c")),
       VX_PROP(TRT_CClasstrib, Indnfce, Campo("indnfce", "indnfce", "c")),
       VX_PROP(TRT_CClasstrib, Indcte, Campo("indcte", "indcte", "c")),
       VX_PROP(TRT_CClasstrib, Indcteos, Campo("indcteos", "indcteos", "c")),
       VX_PROP(TRT_CClasstrib, Indbpe, Campo("indbpe", "indbpe", "c")),
       VX_PROP(TRT_CClasstrib, Indnf3e, Campo("indnf3e", "indnf3e", "c")),
       VX_PROP(TRT_CClasstrib, Indnfcom, Campo("indnfcom", "indnfcom", "c")),
       VX_PROP(TRT_CClasstrib, Indnfse, Campo("indnfse", "indnfse", "c")),
       VX_PROP(TRT_CClasstrib, Indbpetm, Campo("indbpetm", "indbpetm", "c")),
       VX_PROP(TRT_CClasstrib, Indbpeta, Campo("indbpeta", "indbpeta", "c")),
       VX_PROP(TRT_CClasstrib, Indnfag, Campo("indnfag", "indnfag", "c")),
       VX_PROP(TRT_CClasstrib, Indnfsvia, Campo("indnfsvia", "indnfsvia", "c")),
       VX_PROP(TRT_CClasstrib, Indnfabi, Campo("indnfabi", "indnfabi", "c")),
       VX_PROP(TRT_CClasstrib, Indnfgas, Campo("indnfgas", "indnfgas", "c")),
       VX_PROP(TRT_CClasstrib, Inddere, Campo("inddere", "inddere", "c")),
       VX_PROP(TRT_CClasstrib, Indpercentualdiferencabiocombustivel, Campo("indpercentualdiferencabiocombustivel", "indpercentualdiferencabiocombustivel", "c")),
       VX_PROP(TRT_CClasstrib, Inddir, Campo("inddir", "inddir", "c")),
       VX_PROP(TRT_CClasstrib, Indduimp, Campo("indduimp", "indduimp", "c")),
       VX_PROP(TRT_CClasstrib, Tiporeceitabrutasn, Campo("tiporeceitabrutasn", "tiporeceitabrutasn", "c")),
       VX_PROP(TRT_CClasstrib, Anexo, Campo("anexo", "anexo", "c")),
       VX_PROP(TRT_CClasstrib, Link, Campo("link", "link", "c"))});
  return tipo;
}

}  // namespace tax::rt

// Registration comes after the namespace is closed and therefore spells out the full type name.
VX_REGISTRA_ENTIDADE(tax::rt::TRT_CClasstrib)
