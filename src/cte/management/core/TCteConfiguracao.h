#pragma once
// The CT-e configuration of a company database (table configuracaocte, one row):
// state, environment, emission form and folders of the CT-e service, DACTE logo,
// proxy and mail server, remarks and the defaults of a new CT-e. proxysenha and
// emailsenha are stored enciphered and are deciphered only into the CT-e component.
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteConfiguracao : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codconfiguracaocte = 0;
  int32_t Empresa_id = 0;
  vx::Nullable<int32_t> Ultcodmodeloseriecte;
  std::string Tipodanfe;
  std::string Formaemissao;
  std::string Logodanfe;
  std::string Caminhorespostas;
  std::string Caminhoxml;
  std::string Ufambiente;
  std::string Tipoambiente;
  std::string Proxyhost;
  std::string Proxyporta;
  std::string Proxyusuario;
  std::string Proxysenha;
  std::string Versaodocumento;
  std::string Emailservidor;
  vx::Nullable<int32_t> Emailporta;
  std::string Emailusuario;
  std::string Emailsenha;
  std::string Emailassunto;
  bool Emailconseg = false;
  std::string Emailmensagem;
  std::string Schemacte;
  std::string Rntrc;
  std::string Cstpadrao;
  double Aliquotaicmspadra = 0;
  bool Aliquotaporcfop = false;
  std::string Taf;
  std::string Nroregestadual;
  bool Subtrairinssdovalorareceber = false;
  std::string Cclasstrib_padrao_cte;
  std::string Cclasstrib_padrao_cteos;
  std::string Cclasstribpadraocte;
  std::string Cclasstribpadraocteos;
  std::string Cte_obspadrao;
  double Cte_aliqsn = 0;
  std::string Cte_obssn;
};

}  // namespace cte::gestao
