#pragma once
// Banco do Brasil (001): the "nosso número" begins with the agreement; agreements of
// 4 and 6 digits carry a modulus-11 check digit ("X" for 10) and put agency and account
// in the free field; agreements of 7 digits carry 17 digits without check digit.
#include "platform/boleto/TRegrasBanco.h"

namespace platform::boleto {

class TRegrasBancoDoBrasil : public TRegrasBanco {
 public:
  [[nodiscard]] int Numero() const override { return 1; }
  [[nodiscard]] int Digito() const override { return 9; }
  [[nodiscard]] std::string NomeRemessa() const override { return "BANCO DO BRASIL S.A."; }
  [[nodiscard]] std::string NomeImpresso() const override { return "Banco do Brasil"; }
  [[nodiscard]] TLayoutRemessa Layout() const override { return TLayoutRemessa::c240; }
  [[nodiscard]] TNossoNumero NossoNumero(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string CampoLivre(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string Cnab240Convenio(const TCedente& cedente, const std::string& carteira,
                                            bool lote) const override;
  [[nodiscard]] char Cnab240Carteira(const TTitulo& titulo) const override;
  [[nodiscard]] int Cnab240VersaoArquivo() const override { return 83; }
  [[nodiscard]] int Cnab240VersaoLote() const override { return 42; }

  // Modulus 11 with weights 9 to 2 from the right; the remainder is the digit, "X" for 10.
  [[nodiscard]] static std::string DigitoNossoNumero(const std::string& numero);
};

}  // namespace platform::boleto
