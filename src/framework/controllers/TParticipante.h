#pragma once
// A participant (any party a CT-e names) as the CT-e service reads it, with the
// municipality code, name and state of its city. The city comes through an
// inner join: a participant whose city is gone is not found.
#include "framework/Declaracao.h"

namespace vx {

class TParticipante : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codparticipante = 0;
  int32_t Codcidade = 0;
  std::string Razaossocialnome;
  std::string Nomefantasia;
  std::string Contato;
  std::string Cep;
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Telefone1;
  std::string Telefone2;
  std::string Telefone3;
  std::string Cnpjcpf;
  std::string Inscricaoestadualrg;
  std::string Inscricaomuunicipal;
  std::string Email;
  TDate Datacadastro;
  int32_t CodigoMunicipio = 0;
  std::string Nomecidade;
  std::string Uf;
};

}  // namespace vx
