/*
 * Forms the "nosso número" and the free field, with the wallet padded to two digits wherever it
 * enters, so that check digit, print and barcode agree on it.
 */
#include "platform/boleto/TRegrasBradesco.h"

#include "platform/boleto/TDigitos.h"

namespace platform::boleto {

std::string TRegrasBradesco::DigitoNossoNumero(const std::string& carteira, const std::string& numero) {
  // Wallet 09 and number 1 give 9 x 7 + 1 x 2 = 65, remainder 10, digit 1.
  const int r = TDigitos::SomaPonderada(carteira + numero, {2, 3, 4, 5, 6, 7}) % 11;
  if (r == 0) return "0";
  // 11 less 1 would be 10, two characters in a one-character place.
  if (r == 1) return "P";
  return std::to_string(11 - r);
}

TNossoNumero TRegrasBradesco::NossoNumero(const TTitulo& t, const TCedente&) const {
  const std::string n = TDigitos::Zeros(t.NossoNumero, 11, "Nosso número");
  return {n, DigitoNossoNumero(TDigitos::Zeros(t.Carteira, 2, "Carteira"), n)};
}

std::string TRegrasBradesco::NossoNumeroImpresso(const TTitulo& t, const TCedente& c) const {
  const TNossoNumero n = NossoNumero(t, c);
  return TDigitos::Zeros(t.Carteira, 2, "Carteira") + "/" + n.numero + "-" + n.digito;
}

std::string TRegrasBradesco::CampoLivre(const TTitulo& t, const TCedente& c) const {
  // 4 + 2 + 11 + 7 + 1 = 25 digits; the check digit is left out.
  return TDigitos::Zeros(c.Agencia, 4, "Agência") + TDigitos::Zeros(t.Carteira, 2, "Carteira") +
         NossoNumero(t, c).numero + TDigitos::Zeros(c.Conta, 7, "Conta") + "0";
}

}  // namespace platform::boleto
