#pragma once
// One boleto as the component prints and remits it. Dates are day counts (0: none);
// values are amounts in reais as the database holds them, taken to cents when
// written.
#include <string>
#include <vector>

#include "platform/boleto/TiposBoleto.h"
#include "platform/types/TDateTime.h"

namespace platform::boleto {

// The payer.
struct TSacado {
  std::string NomeSacado;
  std::string CNPJCPF;  // letters and digits only
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;  // digits only
  std::string Email;
  std::string Fone;

  // Street, number and complement on one line.
  [[nodiscard]] std::string Endereco() const {
    std::string e = Logradouro;
    if (!Numero.empty()) e += ", " + Numero;
    if (!Complemento.empty()) e += " " + Complemento;
    return e;
  }
};

struct TTitulo {
  vx::TDate Vencimento;
  vx::TDate DataDocumento;
  vx::TDate DataProcessamento;
  std::string NumeroDocumento;
  std::string EspecieDoc = "DM";
  std::string EspecieMod = "R$";
  std::string Aceite = "N";
  std::string Carteira;
  std::string NossoNumero;  // the bank's sequence as digits; each bank's rules complete it
  double ValorDocumento = 0;

  TSacado Sacado;

  double ValorAbatimento = 0;
  vx::TDate DataAbatimento;
  double ValorMoraJuros = 0;  // per day of delay
  vx::TDate DataMoraJuros;
  double ValorDesconto = 0;
  vx::TDate DataDesconto;
  vx::TDate DataProtesto;
  double PercentualMulta = 0;
  vx::TDate DataMulta;
  vx::TDate DataBaixa;

  std::string LocalPagamento;
  TTipoOcorrencia OcorrenciaOriginal = TTipoOcorrencia::toRemessaRegistrar;
  std::string Instrucao1;
  std::string Instrucao2;
  std::vector<std::string> Mensagem;
};

}  // namespace platform::boleto
