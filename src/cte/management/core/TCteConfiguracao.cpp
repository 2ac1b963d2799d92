/*
 * Describes the CT-e configuration to the framework as a row of configuracaocte. Service,
 * printing, proxy, mail and tax settings share one flat entity, which VxTipo maps and the
 * registration at the end makes known. Environment, emission form and state are held as text, so
 * code that needs an enumeration has to translate them.
 */
#include "cte/management/core/TCteConfiguracao.h"

namespace cte::gestao {

using namespace vx;

// Callers may keep the returned reference, since the object behind it lives until the program
// ends. Its initialisation is thread-safe by the language: callers arriving together wait until
// the first has built it.
const TvxTipo& TCteConfiguracao::VxTipo() {
  // Columns cclasstrib_padrao_cte and cclasstribpadraocte, and likewise the two cteos names, are
  // separate and bound to separate members: setting one leaves the other as it was. Proxyporta is
  // text while Emailporta is a nullable integer, so an unset port is an empty text in the first
  // and a null in the second. Proxysenha and Emailsenha are bound like the other texts, so the
  // entity carries them in their stored form, and code that fills them must supply that form.
  static const TvxTipo tipo = DeclaraTipo<TCteConfiguracao>(
      "DTO.CteConfiguracao.TCteConfiguracao", {Tabela("configuracaocte", "configuracaocte", "cc")},
      {VX_PROP(TCteConfiguracao, Codconfiguracaocte, Campo("codconfiguracaocte", "codconfiguracaocte", "cc"), PKPg{}, AutoIncPG{}),
       VX_PROP(TCteConfiguracao, Empresa_id, Campo("empresa_id", "empresa_id", "cc"), IgnorePg{}, FKMy{}),
       VX_PROP(TCteConfiguracao, Ultcodmodeloseriecte, Campo("ultcodmodeloseriecte", "ultcodmodeloseriecte", "cc"), FKPg{}),
       VX_PROP(TCteConfiguracao, Tipodanfe, Campo("tipodanfe", "tipodanfe", "cc"), FormatField(8, 0)),
       VX_PROP(TCteConfiguracao, Formaemissao, Campo("formaemissao", "formaemissao", "cc"), FormatField(100, 0)),
       VX_PROP(TCteConfiguracao, Logodanfe, Campo("logodanfe", "logodanfe", "cc")),
       VX_PROP(TCteConfiguracao, Caminhorespostas, Campo("caminhorespostas", "caminhorespostas", "cc")),
       VX_PROP(TCteConfiguracao, Caminhoxml, Campo("caminhoxml", "caminhoxml", "cc")),
       VX_PROP(TCteConfiguracao, Ufambiente, Campo("ufambiente", "ufambiente", "cc"), FormatField(2, 0)),
       VX_PROP(TCteConfiguracao, Tipoambiente, Campo("tipoambiente", "tipoambiente", "cc"), FormatField(11, 0)),
       VX_PROP(TCteConfiguracao, Proxyhost, Campo("proxyhost", "proxyhost", "cc"), FormatField(15, 0)),
       VX_PROP(TCteConfiguracao, Proxyporta, Campo("proxyporta", "proxyporta", "cc"), FormatField(10, 0)),
       VX_PROP(TCteConfiguracao, Proxyusuario, Campo("proxyusuario", "proxyusuario", "cc"), FormatField(50, 0)),
       VX_PROP(TCteConfiguracao, Proxysenha, Campo("proxysenha", "proxysenha", "cc"), FormatField(50, 0)),
       VX_PROP(TCteConfiguracao, Versaodocumento, Campo("versaodocumento", "versaodocumento", "cc"), FormatField(5, 0)),
       VX_PROP(TCteConfiguracao, Emailservidor, Campo("emailservidor", "emailservidor", "cc"), FormatField(50, 0)),
       VX_PROP(TCteConfiguracao, Emailporta, Campo("emailporta", "emailporta", "cc")),
       VX_PROP(TCteConfiguracao, Emailusuario, Campo("emailusuario", "emailusuario", "cc"), FormatField(50, 0)),
       VX_PROP(TCteConfiguracao, Emailsenha, Campo("emailsenha", "emailsenha", "cc"), FormatField(50, 0)),
       VX_PROP(TCteConfiguracao, Emailassunto, Campo("emailassunto", "emailassunto", "cc"), FormatField(200, 0)),
       VX_PROP(TCteConfiguracao, Emailconseg, Campo("emailconseg", "emailconseg", "cc")),
       VX_PROP(TCteConfiguracao, Emailmensagem, Campo("emailmensagem", "emailmensagem", "cc"), FormatField(2000, 0)),
       VX_PROP(TCteConfiguracao, Schemacte, Campo("schemacte", "schemacte", "cc"), FormatField(255, 0)),
       VX_PROP(TCteConfiguracao, Rntrc, Campo("rntrc", "rntrc", "cc"), FormatField(9, 0)),
       VX_PROP(TCteConfiguracao, Cstpadrao, Campo("cstpadrao", "cstpadrao", "cc"), FormatField(50, 0)),
       VX_PROP(TCteConfiguracao, Aliquotaicmspadra, Campo("aliquotaicmspadra", "aliquotaicmspadra", "cc")),
       VX_PROP(TCteConfiguracao, Aliquotaporcfop, Campo("aliquotaporcfop", "aliquotaporcfop", "cc")),
       VX_PROP(TCteConfiguracao, Taf, Campo("taf", "taf", "cc"), FormatField(12, 0)),
       VX_PROP(TCteConfiguracao, Nroregestadual, Campo("nroregestadual", "nroregestadual", "cc"), FormatField(25, 0)),
       VX_PROP(TCteConfiguracao, Subtrairinssdovalorareceber, Campo("subtrairinssdovalorareceber", "subtrairinssdovalorareceber", "cc")),
       VX_PROP(TCteConfiguracao, Cclasstrib_padrao_cte, Campo("cclasstrib_padrao_cte", "cclasstrib_padrao_cte", "cc"), FormatField(6, 0)),
       VX_PROP(TCteConfiguracao, Cclasstrib_padrao_cteos, Campo("cclasstrib_padrao_cteos", "cclasstrib_padrao_cteos", "cc"), FormatField(6, 0)),
       VX_PROP(TCteConfiguracao, Cclasstribpadraocte, Campo("cclasstribpadraocte", "cclasstribpadraocte", "cc"), FormatField(6, 0)),
       VX_PROP(TCteConfiguracao, Cclasstribpadraocteos, Campo("cclasstribpadraocteos", "cclasstribpadraocteos", "cc"), FormatField(6, 0)),
       VX_PROP(TCteConfiguracao, Cte_obspadrao, Campo("cte_obspadrao", "cte_obspadrao", "cc")),
       VX_PROP(TCteConfiguracao, Cte_aliqsn, Campo("cte_aliqsn", "cte_aliqsn", "cc")),
       VX_PROP(TCteConfiguracao, Cte_obssn, Campo("cte_obssn", "cte_obssn", "cc"))});
  return tipo;
}

}  // namespace cte::gestao

// Stands after the namespace closes, so the class is given by its full name; moving the class to
// another namespace means changing this line too.
VX_REGISTRA_ENTIDADE(cte::gestao::TCteConfiguracao)
