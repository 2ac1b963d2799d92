/*
 * Maps the CT-e entity to its table and keeps its tax reform columns in step with a computed
 * IBS/CBS group. VxTipo describes the columns to the framework, and the other methods only change
 * members in memory, leaving the saving to their caller. The reform numbers are copied through the
 * table given by ColunasReforma, so loading and clearing cover the same columns: LimparDadosRT
 * loads an empty group through CarregaTributosRtCalculado and then resets what that method leaves
 * alone or sets to another value.
 */
#include "cte/management/core/TCTE.h"

#include "cte/management/core/ColunasReformaCTe.h"
#include "dfe/codes/Conversao.h"
#include "framework/TextoHelper.h"

namespace cte::gestao {

using namespace vx;

// Each VX_PROP ties a member of the class to a column of cte under the alias "c". A new column
// needs both the member in the header and its entry here. A new reform number also needs an entry
// in ColunasReforma; without it, CarregaTributosRtCalculado would not fill the column and
// LimparDadosRT would leave its old value in place. The column is given as text apart from the
// member's name, so the compiler cannot notice a misspelled one: spellings such as
// codctesubistituido have to match the database as they are.
const TvxTipo& TCTE::VxTipo() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls pay nothing. PKPg marks codcte as the key and FKPg the codes that point to
  // other records. Text members carry a FormatField, for example 3 for ibscbs_cst and 6 for
  // ibscbs_cclasstrib, while numbers and dates have none.
  static const TvxTipo tipo = DeclaraTipo<TCTE>(
      "DTO.CTE.TCTE", {Tabela("cte", "", "c")},
      {VX_PROP(TCTE, Codcte, Campo("codcte", "", "c"), PKPg{}),
       VX_PROP(TCTE, Codcfop, Campo("codcfop", "", "c"), FKPg{}),
       VX_PROP(TCTE, Codmodeloserie, Campo("codmodeloserie", "", "c"), FKPg{}),
       VX_PROP(TCTE, Numerocte, Campo("numerocte", "", "c")),
       VX_PROP(TCTE, Datahoraemissao, Campo("datahoraemissao", "", "c")),
       VX_PROP(TCTE, Codcidadeinicioprestacao, Campo("codcidadeinicioprestacao", "", "c"), FKPg{}),
       VX_PROP(TCTE, Codcidadefimprestacao, Campo("codcidadefimprestacao", "", "c"), FKPg{}),
       VX_PROP(TCTE, Tipomodal, Campo("tipomodal", "", "c"), FormatField(15, 0)),
       VX_PROP(TCTE, Tiposervico, Campo("tiposervico", "", "c"), FormatField(40, 0)),
       VX_PROP(TCTE, Finalidade, Campo("finalidade", "", "c"), FormatField(30, 0)),
       VX_PROP(TCTE, Codtomador, Campo("codtomador", "", "c"), FKPg{}),
       VX_PROP(TCTE, Codremetente, Campo("codremetente", "", "c"), FKPg{}),
       VX_PROP(TCTE, Codexpeditor, Campo("codexpeditor", "", "c"), FKPg{}),
       VX_PROP(TCTE, Codrecebedor, Campo("codrecebedor", "", "c"), FKPg{}),
       VX_PROP(TCTE, Coddestinatario, Campo("coddestinatario", "", "c"), FKPg{}),
       VX_PROP(TCTE, Tipotomador, Campo("tipotomador", "", "c"), FormatField(15, 0)),
       VX_PROP(TCTE, Tiporemetente, Campo("tiporemetente", "", "c"), FormatField(50, 0)),
       VX_PROP(TCTE, Tipoexpeditor, Campo("tipoexpeditor", "", "c"), FormatField(15, 0)),
       VX_PROP(TCTE, Tiporecebedor, Campo("tiporecebedor", "", "c"), FormatField(15, 0)),
       VX_PROP(TCTE, Tipodestinatario, Campo("tipodestinatario", "", "c"), FormatField(50, 0)),
       VX_PROP(TCTE, Valordacarga, Campo("valordacarga", "", "c")),
       VX_PROP(TCTE, Valordacargaaverbacao, Campo("valordacargaaverbacao", "", "c")),
       VX_PROP(TCTE, Produtopredominante, Campo("produtopredominante", "", "c"), FormatField(60, 0)),
       VX_PROP(TCTE, Outrascaracteristicas, Campo("outrascaracteristicas", "", "c"), FormatField(60, 0)),
       VX_PROP(TCTE, Tipodocumentos, Campo("tipodocumentos", "", "c"), FormatField(20, 0)),
       VX_PROP(TCTE, Valorcte, Campo("valorcte", "", "c")),
       VX_PROP(TCTE, Outrosvalores, Campo("outrosvalores", "", "c")),
       VX_PROP(TCTE, Valortotal, Campo("valortotal", "", "c")),
       VX_PROP(TCTE, Valorreceber, Campo("valorreceber", "", "c")),
       VX_PROP(TCTE, Valoribpt, Campo("valoribpt", "", "c")),
       VX_PROP(TCTE, Cst, Campo("cst", "", "c"), FormatField(50, 0)),
       VX_PROP(TCTE, Reducao, Campo("reducao", "", "c")),
       VX_PROP(TCTE, Baseicms, Campo("baseicms", "", "c")),
       VX_PROP(TCTE, Aliquotaicms, Campo("aliquotaicms", "", "c")),
       VX_PROP(TCTE, Valoricms, Campo("valoricms", "", "c")),
       VX_PROP(TCTE, Creditopresumido, Campo("creditopresumido", "", "c")),
       VX_PROP(TCTE, Rntrc, Campo("rntrc", "", "c"), FormatField(9, 0)),
       VX_PROP(TCTE, Cnf, Campo("cnf", "", "c")),
       VX_PROP(TCTE, Observacoesgerais, Campo("observacoesgerais", "", "c"), FormatField(2000, 0)),
       VX_PROP(TCTE, Indicadordepagamento, Campo("indicadordepagamento", "", "c"), FormatField(10, 0)),
       VX_PROP(TCTE, Codctesubistituido, Campo("codctesubistituido", "", "c"), FKPg{}),
       VX_PROP(TCTE, Codtomadororiginal, Campo("codtomadororiginal", "", "c"), FKPg{}),
       VX_PROP(TCTE, Gcompragov_tpentegov, Campo("gcompragov_tpentegov", "", "c")),
       VX_PROP(TCTE, Gcompragov_predutor, Campo("gcompragov_predutor", "", "c")),
       VX_PROP(TCTE, Ibscbs_cst, Campo("ibscbs_cst", "", "c"), FormatField(3, 0)),
       VX_PROP(TCTE, Ibscbs_cclasstrib, Campo("ibscbs_cclasstrib", "", "c"), FormatField(6, 0)),
       VX_PROP(TCTE, Ibscbs_gibscbs_vbc, Campo("ibscbs_gibscbs_vbc", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_pibs, Campo("ibscbs_gibscbs_gibsuf_pibs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_gdif_pdif, Campo("ibscbs_gibscbs_gibsuf_gdif_pdif", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_gdif_vdif, Campo("ibscbs_gibscbs_gibsuf_gdif_vdif", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib, Campo("ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_gred_predaliq, Campo("ibscbs_gibscbs_gibsuf_gred_predaliq", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_gred_paliqefet, Campo("ibscbs_gibscbs_gibsuf_gred_paliqefet", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsuf_vibs, Campo("ibscbs_gibscbs_gibsuf_vibs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_pibs, Campo("ibscbs_gibscbs_gibsmun_pibs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_gdif_pdif, Campo("ibscbs_gibscbs_gibsmun_gdif_pdif", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_gdif_vdif, Campo("ibscbs_gibscbs_gibsmun_gdif_vdif", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_gdevtrib_vdevtrib, Campo("ibscbs_gibscbs_gibsmun_gdevtrib_vdevtrib", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_gred_predaliq, Campo("ibscbs_gibscbs_gibsmun_gred_predaliq", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_gred_paliqefet, Campo("ibscbs_gibscbs_gibsmun_gred_paliqefet", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gibsmun_vibs, Campo("ibscbs_gibscbs_gibsmun_vibs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_pcbs, Campo("ibscbs_gibscbs_gcbs_pcbs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_gdif_pdif, Campo("ibscbs_gibscbs_gcbs_gdif_pdif", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_gdif_vdif, Campo("ibscbs_gibscbs_gcbs_gdif_vdif", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_gdevtrib_vdevtrib, Campo("ibscbs_gibscbs_gcbs_gdevtrib_vdevtrib", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_gred_predaliq, Campo("ibscbs_gibscbs_gcbs_gred_predaliq", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_gred_paliqefet, Campo("ibscbs_gibscbs_gcbs_gred_paliqefet", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gcbs_vcbs, Campo("ibscbs_gibscbs_gcbs_vcbs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_vibs, Campo("ibscbs_gibscbs_vibs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_cstreg, Campo("ibscbs_gibscbs_gtribregular_cstreg", "", "c"), FormatField(3, 0)),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_cclasstribreg, Campo("ibscbs_gibscbs_gtribregular_cclasstribreg", "", "c"), FormatField(6, 0)),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_paliqefetregibsuf, Campo("ibscbs_gibscbs_gtribregular_paliqefetregibsuf", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_paliqefetregibsmun, Campo("ibscbs_gibscbs_gtribregular_paliqefetregibsmun", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_paliqefetregcbs, Campo("ibscbs_gibscbs_gtribregular_paliqefetregcbs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_vtribregibsuf, Campo("ibscbs_gibscbs_gtribregular_vtribregibsuf", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_vtribregibsmun, Campo("ibscbs_gibscbs_gtribregular_vtribregibsmun", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribregular_vtribregcbs, Campo("ibscbs_gibscbs_gtribregular_vtribregcbs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribcompragov_paliqibsuf, Campo("ibscbs_gibscbs_gtribcompragov_paliqibsuf", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribcompragov_paliqibsmun, Campo("ibscbs_gibscbs_gtribcompragov_paliqibsmun", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribcompragov_paliqcbs, Campo("ibscbs_gibscbs_gtribcompragov_paliqcbs", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribcompragov_vtribibsuf, Campo("ibscbs_gibscbs_gtribcompragov_vtribibsuf", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribcompragov_vtribibsmun, Campo("ibscbs_gibscbs_gtribcompragov_vtribibsmun", "", "c")),
       VX_PROP(TCTE, Ibscbs_gibscbs_gtribcompragov_vtribcbs, Campo("ibscbs_gibscbs_gtribcompragov_vtribcbs", "", "c")),
       VX_PROP(TCTE, Vtotdfe, Campo("vtotdfe", "", "c")),
       VX_PROP(TCTE, Vpis, Campo("vpis", "", "c")),
       VX_PROP(TCTE, Vcofins, Campo("vcofins", "", "c")),
       VX_PROP(TCTE, Vir, Campo("vir", "", "c")),
       VX_PROP(TCTE, Vinss, Campo("vinss", "", "c")),
       VX_PROP(TCTE, Vcsll, Campo("vcsll", "", "c")),
       VX_PROP(TCTE, Xcaracad, Campo("xcaracad", "", "c"), FormatField(15, 0)),
       VX_PROP(TCTE, Xcaracser, Campo("xcaracser", "", "c"), FormatField(30, 0)),
       VX_PROP(TCTE, Xdescserv, Campo("xdescserv", "", "c"), FormatField(30, 0)),
       VX_PROP(TCTE, Qcarga, Campo("qcarga", "", "c")),
       VX_PROP(TCTE, Taf, Campo("taf", "", "c"), FormatField(12, 0)),
       VX_PROP(TCTE, Nroregestadual, Campo("nroregestadual", "", "c"), FormatField(25, 0)),
       VX_PROP(TCTE, Codveiculonomdfe, Campo("codveiculonomdfe", "", "c"), FKPg{}),
       VX_PROP(TCTE, Tpfretamento, Campo("tpfretamento", "", "c"), FormatField(8, 0)),
       VX_PROP(TCTE, Dhviagem, Campo("dhviagem", "", "c"))});
  return tipo;
}

// Derives the CST from the classification, whose first three digits are the CST it belongs to:
// "200030" gives "200". To be called after the classification changes, since nothing here links
// the two members and CarregaTributosRtCalculado updates neither.
void TCTE::AjustaIbsCbs_CSTbyCclassTrib() {
  // Trim only decides whether the text is blank; the cut itself is made on the text as stored. A
  // text shorter than three characters is taken whole, because substr from position 0 does not
  // throw.
  Ibscbs_cst = Trim(Ibscbs_cclasstrib).empty() ? std::string() : Ibscbs_cclasstrib.substr(0, 3);
}

// Takes the result of a calculation into the stored columns, overwriting whatever they held.
// Valortotal must already have its final value, because it is copied at the end. The CST and the
// classification are inputs of the document, chosen apart from the computed values, and so are not
// taken from the group.
void TCTE::CarregaTributosRtCalculado(const cte::TIBSCBS& IBSCBS) {
  // The group is copied because the parameter is const and the loop works on a modifiable local
  // one.
  cte::TgIBSCBS g = IBSCBS.gIBSCBS;
  // Each entry pairs a pointer to a member of this class with a function that picks the matching
  // value out of the group, so one assignment serves all the listed columns.
  for (const auto& c : ColunasReforma()) this->*c.coluna = c.campo(g);
  const cte::TgTribRegular& r = g.gTribRegular;
  // The two texts of the regular taxation are set by hand, outside the numeric loop. No CST is
  // stored as an empty text instead of being passed to the converter; the classification below is
  // copied as it comes, whatever the CST is.
  Ibscbs_gibscbs_gtribregular_cstreg = r.CSTReg == dfe::cstNenhum ? std::string() : dfe::CSTIBSCBSParaTexto(r.CSTReg);
  Ibscbs_gibscbs_gtribregular_cclasstribreg = r.cClassTribReg;
  // The document's total is taken from Valortotal without adding IBS or CBS: a total of 1500.00
  // gives 1500.00 whatever the group holds. If Valortotal changes later, this has to run again.
  Vtotdfe = Valortotal;
}

// Puts the reform columns back to their empty state, for a CT-e that is to carry no such data. The
// other values, Valortotal included, are kept.
void TCTE::LimparDadosRT() {
  // Cleared to no value rather than to 0, since the member is nullable and 0 would still be a
  // value.
  Gcompragov_tpentegov.Clear();
  Gcompragov_predutor = 0;
  // The CST and the classification are cleared here because the load below does not touch them;
  // leaving them would keep a classification without its values.
  Ibscbs_cst.clear();
  Ibscbs_cclasstrib.clear();
  Ibscbs_gibscbs_gtribregular_cstreg.clear();
  Ibscbs_gibscbs_gtribregular_cclasstribreg.clear();
  // A newly built group stands for "nothing computed". Loading it clears every number listed in
  // ColunasReforma without naming them one by one, and relies on the group's default numbers being
  // 0.
  cte::TIBSCBS vazio;
  CarregaTributosRtCalculado(vazio);
  // Has to come after the load, which has just set this member to Valortotal: with a total of
  // 1500.00 it would otherwise stay at 1500.00.
  Vtotdfe = 0;
}

}  // namespace cte::gestao

// The namespace is already closed here, so the class is named in full.
VX_REGISTRA_ENTIDADE(cte::gestao::TCTE)
