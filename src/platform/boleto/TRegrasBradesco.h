#pragma once
// Bradesco (237): an 11-digit "nosso número" whose check digit, over wallet and
// number, is taken by modulus 11 with weights 2 to 7 ("P" for a remainder of 1); the
// remittance is its CNAB 400.
#include "platform/boleto/TRegrasBanco.h"

namespace platform::boleto {

class TRegrasBradesco : public TRegrasBanco {
 public:
  [[nodiscard]] int Numero() const override { return 237; }
  [[nodiscard]] int Digito() const override { return 2; }
  [[nodiscard]] std::string NomeRemessa() const override { return "BRADESCO"; }
  [[nodiscard]] std::string NomeImpresso() const override { return "Bradesco"; }
  [[nodiscard]] TLayoutRemessa Layout() const override { return TLayoutRemessa::c400; }
  [[nodiscard]] TNossoNumero NossoNumero(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string NossoNumeroImpresso(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string CampoLivre(const TTitulo& titulo, const TCedente& cedente) const override;

  [[nodiscard]] static std::string DigitoNossoNumero(const std::string& carteira, const std::string& numero);
};

}  // namespace platform::boleto
