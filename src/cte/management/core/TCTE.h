#pragma once
// A CT-e as stored (table cte). Coded fields hold the texts the user picked;
// the document builders convert them. The operation type chosen in the editor
// (codtipooperacao) belongs to the editor and is not mapped here.
#include "framework/Declaracao.h"
#include "cte/model/TIBSCBS.h"

namespace cte::gestao {

class TCTE : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcte = 0;
  int32_t Codcfop = 0;
  int32_t Codmodeloserie = 0;
  int32_t Numerocte = 0;
  vx::TDateTime Datahoraemissao;
  int32_t Codcidadeinicioprestacao = 0;
  int32_t Codcidadefimprestacao = 0;
  std::string Tipomodal;
  std::string Tiposervico;
  std::string Finalidade;
  int32_t Codtomador = 0;
  int32_t Codremetente = 0;
  int32_t Codexpeditor = 0;
  int32_t Codrecebedor = 0;
  int32_t Coddestinatario = 0;
  std::string Tipotomador;
  std::string Tiporemetente;
  std::string Tipoexpeditor;
  std::string Tiporecebedor;
  std::string Tipodestinatario;
  double Valordacarga = 0;
  double Valordacargaaverbacao = 0;
  std::string Produtopredominante;
  std::string Outrascaracteristicas;
  std::string Tipodocumentos;
  double Valorcte = 0;
  double Outrosvalores = 0;
  double Valortotal = 0;
  double Valorreceber = 0;
  double Valoribpt = 0;
  std::string Cst;
  double Reducao = 0;
  double Baseicms = 0;
  double Aliquotaicms = 0;
  double Valoricms = 0;
  double Creditopresumido = 0;
  std::string Rntrc;
  int32_t Cnf = 0;
  std::string Observacoesgerais;
  std::string Indicadordepagamento;
  int32_t Codctesubistituido = 0;
  int32_t Codtomadororiginal = 0;
  vx::Nullable<int32_t> Gcompragov_tpentegov;
  double Gcompragov_predutor = 0;
  std::string Ibscbs_cst;
  std::string Ibscbs_cclasstrib;
  double Ibscbs_gibscbs_vbc = 0;
  double Ibscbs_gibscbs_gibsuf_pibs = 0;
  double Ibscbs_gibscbs_gibsuf_gdif_pdif = 0;
  double Ibscbs_gibscbs_gibsuf_gdif_vdif = 0;
  double Ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib = 0;
  double Ibscbs_gibscbs_gibsuf_gred_predaliq = 0;
  double Ibscbs_gibscbs_gibsuf_gred_paliqefet = 0;
  double Ibscbs_gibscbs_gibsuf_vibs = 0;
  double Ibscbs_gibscbs_gibsmun_pibs = 0;
  double Ibscbs_gibscbs_gibsmun_gdif_pdif = 0;
  double Ibscbs_gibscbs_gibsmun_gdif_vdif = 0;
  double Ibscbs_gibscbs_gibsmun_gdevtrib_vdevtrib = 0;
  double Ibscbs_gibscbs_gibsmun_gred_predaliq = 0;
  double Ibscbs_gibscbs_gibsmun_gred_paliqefet = 0;
  double Ibscbs_gibscbs_gibsmun_vibs = 0;
  double Ibscbs_gibscbs_gcbs_pcbs = 0;
  double Ibscbs_gibscbs_gcbs_gdif_pdif = 0;
  double Ibscbs_gibscbs_gcbs_gdif_vdif = 0;
  double Ibscbs_gibscbs_gcbs_gdevtrib_vdevtrib = 0;
  double Ibscbs_gibscbs_gcbs_gred_predaliq = 0;
  double Ibscbs_gibscbs_gcbs_gred_paliqefet = 0;
  double Ibscbs_gibscbs_gcbs_vcbs = 0;
  double Ibscbs_gibscbs_vibs = 0;
  std::string Ibscbs_gibscbs_gtribregular_cstreg;
  std::string Ibscbs_gibscbs_gtribregular_cclasstribreg;
  double Ibscbs_gibscbs_gtribregular_paliqefetregibsuf = 0;
  double Ibscbs_gibscbs_gtribregular_paliqefetregibsmun = 0;
  double Ibscbs_gibscbs_gtribregular_paliqefetregcbs = 0;
  double Ibscbs_gibscbs_gtribregular_vtribregibsuf = 0;
  double Ibscbs_gibscbs_gtribregular_vtribregibsmun = 0;
  double Ibscbs_gibscbs_gtribregular_vtribregcbs = 0;
  double Ibscbs_gibscbs_gtribcompragov_paliqibsuf = 0;
  double Ibscbs_gibscbs_gtribcompragov_paliqibsmun = 0;
  double Ibscbs_gibscbs_gtribcompragov_paliqcbs = 0;
  double Ibscbs_gibscbs_gtribcompragov_vtribibsuf = 0;
  double Ibscbs_gibscbs_gtribcompragov_vtribibsmun = 0;
  double Ibscbs_gibscbs_gtribcompragov_vtribcbs = 0;
  double Vtotdfe = 0;
  double Vpis = 0;
  double Vcofins = 0;
  double Vir = 0;
  double Vinss = 0;
  double Vcsll = 0;
  std::string Xcaracad;
  std::string Xcaracser;
  std::string Xdescserv;
  double Qcarga = 0;
  std::string Taf;
  std::string Nroregestadual;
  vx::Nullable<int32_t> Codveiculonomdfe;
  std::string Tpfretamento;
  vx::Nullable<vx::TDateTime> Dhviagem;

  // ibscbs_cst := the first three characters of a non-blank classification, or
  // '' when the classification is blank.
  void AjustaIbsCbs_CSTbyCclassTrib();
  // Copies a computed IBS/CBS group into the reform columns (the CST and the
  // classification stay as they are) and sets vtotdfe := valortotal.
  void CarregaTributosRtCalculado(const cte::TIBSCBS& IBSCBS);
  // Clears every reform column: no government entity, texts '', numbers 0.
  void LimparDadosRT();
};

}  // namespace cte::gestao
