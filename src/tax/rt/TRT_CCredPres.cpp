/*
 * Describes rt_ccredpres to the framework, pairing members with columns, and registers the entity
 * that the import and the data-access object of this table work with.
 */
#include "tax/rt/TRT_CCredPres.h"

namespace tax::rt {

using namespace vx;

const TvxTipo& TRT_CCredPres::VxTipo() {
  // IBS and CBS each have their own flag and their own pair of dates, so a credit can apply to one
  // tax and not the other, or to both over different periods. The columns keep these apart, and
  // code that checks validity has to pick the pair of the tax in question.
  static const TvxTipo tipo = DeclaraTipo<TRT_CCredPres>(
      "DTO.RT_CCredPres.TRT_CCredPres", {Tabela("rt_ccredpres", "rt_ccredpres", "cp")},
      {VX_PROP(TRT_CCredPres, Id, Campo("id", "id", "cp"), PKPg{}, PKMy{}, AutoIncPG{}, AutoIncMy{}),
       VX_PROP(TRT_CCredPres, Codcredpres, Campo("codcredpres", "codcredpres", "cp")),
       VX_PROP(TRT_CCredPres, Descrcredpres, Campo("descrcredpres", "descrcredpres", "cp")),
       VX_PROP(TRT_CCredPres, Indapropriadfe, Campo("indapropriadfe", "indapropriadfe", "cp")),
       VX_PROP(TRT_CCredPres, Indapropriaevento, Campo("indapropriaevento", "indapropriaevento", "cp")),
       VX_PROP(TRT_CCredPres, Ctrdthinc, Campo("ctrdthinc", "ctrdthinc", "cp")),
       VX_PROP(TRT_CCredPres, Indcondsuspensiva, Campo("indcondsuspensiva", "indcondsuspensiva", "cp")),
       VX_PROP(TRT_CCredPres, Indibs, Campo("indibs", "indibs", "cp")),
       VX_PROP(TRT_CCredPres, Indcbs, Campo("indcbs", "indcbs", "cp")),
       VX_PROP(TRT_CCredPres, Dthinivigibs, Campo("dthinivigibs", "dthinivigibs", "cp")),
       VX_PROP(TRT_CCredPres, Dthfimvigibs, Campo("dthfimvigibs", "dthfimvigibs", "cp")),
       VX_PROP(TRT_CCredPres, Dthinivigcbs, Campo("dthinivigcbs", "dthinivigcbs", "cp")),
       VX_PROP(TRT_CCredPres, Dthfimvigcbs, Campo("dthfimvigcbs", "dthfimvigcbs", "cp")),
       VX_PROP(TRT_CCredPres, Inddeduzcredpres, Campo("inddeduzcredpres", "inddeduzcredpres", "cp"))});
  return tipo;
}

}  // namespace tax::rt

// The full type name is needed here, outside the namespace.
VX_REGISTRA_ENTIDADE(tax::rt::TRT_CCredPres)
