/*
 * Builds complete, valid input for the boleto tests from a bank number alone. Componente starts
 * from the common assignor data and adds the account fields, charge type and remittance layout of
 * that bank, while the two title functions take their wallet from CarteiraDe. A test should pass
 * the same number to the component and to its titles, because wallet and account fields follow the
 * rules of one bank. Everything is returned by value, so a test can change a field to provoke a
 * refusal and read the resulting text through MensagemDe.
 */
#pragma once
// Small fixtures: the issuing company as assignor at each bank with a layout, and two
// titles: one with every charge (interest, fine, discount, protest, message) and one
// bare, due on 21/02/2025, the last day before the due factor starts again.
#include <functional>
#include <string>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TZORoBoleto.h"

namespace fxtest::boleto {

namespace pb = platform::boleto;

// The component's error message of the call, empty when it raised none.
inline std::string MensagemDe(const std::function<void()>& f) {
  // Only the component's own exception becomes a text; any other type passes through and fails the
  // test.
  try {
    f();
  } catch (const pb::EBoletoException& e) {
    return e.what();
  }
  return "";
}

inline pb::TCedente CedenteBase() {
  pb::TCedente c;
  c.Nome = "Transportes Fretix Ltda";
  c.CNPJCPF = "12.345.678/0001-95";
  c.Logradouro = "Rua das Acácias";
  c.NumeroRes = "100";
  c.Bairro = "Centro";
  c.Cidade = "Curitiba";
  c.UF = "PR";
  c.CEP = "80010000";
  return c;
}

inline pb::TZORoBoleto Componente(int numeroBanco) {
  pb::TZORoBoleto b;
  b.Banco.Numero = numeroBanco;
  // A number outside the table, such as 2, gets cobNenhum here instead of failing, so the refusal
  // is left to the calculation under test.
  b.Banco.TipoCobranca = pb::TipoCobrancaPorNumero(numeroBanco).value_or(pb::TTipoCobranca::cobNenhum);
  b.Cedente = CedenteBase();
  b.LayoutRemessa = numeroBanco == 1 || numeroBanco == 104 || numeroBanco == 756 ? pb::TLayoutRemessa::c240
                                                                                 : pb::TLayoutRemessa::c400;
  auto& c = b.Cedente;
  // Banks 1 and 104 identify the assignor by Convenio, banks 237 and 756 by CodigoCedente. Any
  // other number leaves the account fields empty, which is enough for tests that expect a refusal.
  switch (numeroBanco) {
    case 1:
      c.Agencia = "1606"; c.AgenciaDigito = "3"; c.Conta = "6809350"; c.ContaDigito = "X";
      c.Convenio = "1234567"; c.Modalidade = "019";
      break;
    case 104:
      c.Agencia = "1234"; c.AgenciaDigito = "0"; c.Conta = "5678"; c.ContaDigito = "1"; c.Convenio = "654321";
      break;
    case 237:
      c.Agencia = "3390"; c.AgenciaDigito = "1"; c.Conta = "12345"; c.ContaDigito = "6"; c.CodigoCedente = "4567890";
      break;
    case 756:
      c.Agencia = "4321"; c.AgenciaDigito = "9"; c.Conta = "12345"; c.ContaDigito = "7"; c.CodigoCedente = "123456";
      c.Modalidade = "01";
      break;
    default: break;
  }
  return b;
}

inline std::string CarteiraDe(int numeroBanco) {
  switch (numeroBanco) {
    case 1: return "17";
    case 237: return "09";
    default: return "1";
  }
}

inline pb::TTitulo TituloCompleto(int numeroBanco) {
  pb::TTitulo t;
  // The dates fit together: discount until 05/03, due on 10/03, interest and fine from 11/03,
  // protest on 15/03. Tests expect due factor 1016 for this due date.
  t.Vencimento = vx::TDate::Encode(2025, 3, 10);
  t.DataDocumento = vx::TDate::Encode(2025, 2, 20);
  t.DataProcessamento = vx::TDate::Encode(2025, 2, 20);
  t.NumeroDocumento = "0000000042";
  t.Carteira = CarteiraDe(numeroBanco);
  t.NossoNumero = "42";
  // Appears as 0000123456 in the barcode, as ten digits of cents, and as 1.234,56 in print.
  t.ValorDocumento = 1234.56;
  t.Sacado.NomeSacado = "José da Conceição Ltda";
  t.Sacado.CNPJCPF = "98765432000110";
  t.Sacado.Logradouro = "Avenida São João";
  t.Sacado.Numero = "1500";
  t.Sacado.Complemento = "sala 3";
  t.Sacado.Bairro = "Centro";
  t.Sacado.Cidade = "São Paulo";
  t.Sacado.UF = "SP";
  t.Sacado.CEP = "01035000";
  t.ValorMoraJuros = 1.23;
  t.DataMoraJuros = vx::TDate::Encode(2025, 3, 11);
  t.PercentualMulta = 2;
  t.DataMulta = vx::TDate::Encode(2025, 3, 11);
  t.ValorDesconto = 10;
  t.DataDesconto = vx::TDate::Encode(2025, 3, 5);
  t.DataProtesto = vx::TDate::Encode(2025, 3, 15);
  t.Instrucao1 = "06";
  t.Instrucao2 = "00";
  t.LocalPagamento = "Pagável em qualquer banco até o vencimento.";
  t.Mensagem = {"Referente ao CT-e 42"};
  return t;
}

inline pb::TTitulo TituloSimples(int numeroBanco) {
  pb::TTitulo t;
  t.Vencimento = vx::TDate::Encode(2025, 2, 21);
  t.DataDocumento = vx::TDate::Encode(2025, 2, 1);
  t.DataProcessamento = vx::TDate::Encode(2025, 2, 1);
  t.NumeroDocumento = "0000000043";
  t.Carteira = CarteiraDe(numeroBanco);
  t.NossoNumero = "43";
  // One decimal on purpose: the printed value must still show two, 99,90.
  t.ValorDocumento = 99.9;
  t.Sacado.NomeSacado = "Maria Souza";
  // Eleven digits, a person's CPF, where the complete title has a company's CNPJ of fourteen.
  t.Sacado.CNPJCPF = "12345678909";
  t.Sacado.Logradouro = "Rua Um";
  t.Sacado.Cidade = "Londrina";
  t.Sacado.UF = "PR";
  t.Sacado.CEP = "86010000";
  t.LocalPagamento = "Pagável em qualquer banco.";
  return t;
}

}  // namespace fxtest::boleto
