#pragma once
// The assignor (the issuing company as "cedente"/beneficiário) with its account at the
// bank. Texts are as the registers hold them; each bank's rules check the ones they
// use and name the field that does not fit.
#include <string>

namespace platform::boleto {

struct TCedente {
  std::string Nome;
  std::string CodigoCedente;  // the code the bank gave the company
  std::string CNPJCPF;
  std::string Logradouro;
  std::string NumeroRes;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string CEP;
  std::string UF;

  std::string Agencia;
  std::string AgenciaDigito;
  std::string Conta;
  std::string ContaDigito;
  std::string Convenio;
  std::string Modalidade;

  // The company's code at the bank: the agreement when there is one, else the
  // assignor code.
  [[nodiscard]] const std::string& CodigoNoBanco() const { return Convenio.empty() ? CodigoCedente : Convenio; }
};

}  // namespace platform::boleto
