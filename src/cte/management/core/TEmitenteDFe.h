#pragma once
// The issuing company as the fiscal-document road sees it (read only): its row of
// emitente with city, tax-regime code (CRT) and accountant. CRT: 1 Simples
// Nacional, 2 Simples Nacional over the revenue limit, 3 normal regime, 4 MEI.
#include <string>

#include "framework/Declaracao.h"

namespace cte::gestao {

class TEmitenteDFe : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Empresa_id = 0;
  std::string Razaosocial;
  std::string Nomefantasia;
  std::string Cep;
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Telefone;
  std::string Cnpjcpf;
  std::string Inscricaoestadualrg;
  std::string Inscricaomunicipal;
  std::string Cnaeprimario;
  std::string Nomecidade;
  std::string Uf;
  int32_t Codigomunicipio = 0;
  int32_t Crt = 0;
  std::string Contador_BaixarXml;
  std::string Contador_Cnpj;
  std::string Contador_Cpf;
  int32_t CodUltimoModelo = 0;
  std::string Regime;
  std::string Email;

  // Cnpjcpf reduced to its ASCII letters and digits, upper-cased.
  [[nodiscard]] std::string CnpjCpf_OnlyNumber() const;
  // The name of the state of Uf (any case), '' for an abbreviation that is no state.
  [[nodiscard]] std::string UF_Extenso() const;
};

}  // namespace cte::gestao
