/*
 * Builds the "nosso número", free field and CNAB 240 fields whose shape depends on the length of
 * the agreement. The agreement is checked first, then NossoNumero joins it to the title's number,
 * and CampoLivre picks its form by the length that comes out.
 */
#include "platform/boleto/TRegrasBancoDoBrasil.h"

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TDigitos.h"

namespace platform::boleto {

namespace {

const std::string& Convenio(const TCedente& c) {
  const std::string& v = c.Convenio;
  // The length decides the number's format, so any other length is refused here. The reference
  // returned lives as long as the assignor.
  if (!TDigitos::SoDigitos(v) || (v.size() != 4 && v.size() != 6 && v.size() != 7))
    throw EBoletoException("Convênio do Banco do Brasil deve ter 4, 6 ou 7 dígitos: \"" + v + "\"");
  return v;
}

}  // namespace

std::string TRegrasBancoDoBrasil::DigitoNossoNumero(const std::string& numero) {
  // For "6" the sum is 6 x 9 = 54, remainder 10, hence "X".
  const int r = TDigitos::SomaPonderada(numero, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  return r == 10 ? "X" : std::to_string(r);
}

TNossoNumero TRegrasBancoDoBrasil::NossoNumero(const TTitulo& t, const TCedente& c) const {
  const std::string& conv = Convenio(c);
  if (conv.size() == 7) return {conv + TDigitos::Zeros(t.NossoNumero, 10, "Nosso número"), ""};
  // Both forms end at 11 digits: 6 + 5 or 4 + 7.
  const std::string n = conv + TDigitos::Zeros(t.NossoNumero, conv.size() == 6 ? 5 : 7, "Nosso número");
  return {n, DigitoNossoNumero(n)};
}

std::string TRegrasBancoDoBrasil::CampoLivre(const TTitulo& t, const TCedente& c) const {
  const std::string carteira = TDigitos::Zeros(t.Carteira, 2, "Carteira");
  const TNossoNumero n = NossoNumero(t, c);
  // Either branch gives 25 digits: 6 + 17 + 2, or 11 + 4 + 8 + 2.
  if (n.numero.size() == 17) return "000000" + n.numero + carteira;
  return n.numero + TDigitos::Zeros(c.Agencia, 4, "Agência") + TDigitos::Zeros(c.Conta, 8, "Conta") + carteira;
}

std::string TRegrasBancoDoBrasil::Cnab240Convenio(const TCedente& c, const std::string& carteira, bool) const {
  // 9 + 4 + 2 + 3 digits and two blanks make the 20 places.
  return TDigitos::Zeros(Convenio(c), 9, "Convênio") + "0014" + TDigitos::Zeros(carteira, 2, "Carteira") +
         TDigitos::Zeros(c.Modalidade, 3, "Variação da carteira") + "  ";
}

char TRegrasBancoDoBrasil::Cnab240Carteira(const TTitulo& t) const {
  const std::string carteira = TDigitos::SomenteDigitos(t.Carteira);
  if (carteira == "17") return '7';
  if (carteira == "31") return '3';
  if (carteira == "51") return '4';
  return '1';
}

}  // namespace platform::boleto
