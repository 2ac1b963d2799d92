/*
 * Builds the bank's fields from cooperative, client code and modality, padded by the helpers below
 * so that each has one width everywhere. NossoNumero feeds them with the sequence to the check
 * digit, and the free field and the remittance then take number and digit from its result.
 */
#include "platform/boleto/TRegrasSicoob.h"

#include "platform/boleto/TDigitos.h"

namespace platform::boleto {

namespace {

std::string Cooperativa(const TCedente& c) { return TDigitos::Zeros(c.Agencia, 4, "Cooperativa"); }
std::string Cliente(const TCedente& c) { return TDigitos::Zeros(c.CodigoNoBanco(), 7, "Código do beneficiário"); }
std::string Modalidade(const TCedente& c) {
  // An assignor without a modality gets "01".
  return c.Modalidade.empty() ? "01" : TDigitos::Zeros(c.Modalidade, 2, "Modalidade");
}

}  // namespace

int TRegrasSicoob::DigitoNossoNumero(const std::string& cooperativa, const std::string& cliente,
                                     const std::string& sequencia) {
  // The widths are part of the calculation, since a weight goes with a place; the seven-digit
  // client code is widened to ten here.
  const std::string base = TDigitos::Zeros(cooperativa, 4, "Cooperativa") + TDigitos::Zeros(cliente, 10, "Cliente") +
                           TDigitos::Zeros(sequencia, 7, "Nosso número");
  // 21 digits: the weights 3, 1, 9, 7 from the left are 3, 7, 9, 1 from the right.
  const int r = TDigitos::SomaPonderada(base, {3, 7, 9, 1}) % 11;
  // Cooperative 1, client 1 and sequence 2 give 7 + 1 + 6 = 14, remainder 3, digit 8.
  return r <= 1 ? 0 : 11 - r;
}

TNossoNumero TRegrasSicoob::NossoNumero(const TTitulo& t, const TCedente& c) const {
  const std::string n = TDigitos::Zeros(t.NossoNumero, 7, "Nosso número");
  return {n, std::to_string(DigitoNossoNumero(Cooperativa(c), Cliente(c), n))};
}

std::string TRegrasSicoob::CampoLivre(const TTitulo& t, const TCedente& c) const {
  const std::string carteira = TDigitos::SomenteDigitos(t.Carteira);
  const TNossoNumero n = NossoNumero(t, c);
  // Only the wallet's last digit fits its single place, so "01" gives 1. The total is 1 + 4 + 2 +
  // 7 + 7 + 1 + 3 = 25.
  return (carteira.empty() ? "1" : carteira.substr(carteira.size() - 1)) + Cooperativa(c) + Modalidade(c) +
         Cliente(c) + n.numero + n.digito + "001";
}

std::string TRegrasSicoob::AgenciaCodigoBeneficiario(const TCedente& c) const {
  return Cooperativa(c) + " / " + Cliente(c);
}

std::string TRegrasSicoob::Cnab240Convenio(const TCedente&, const std::string&, bool) const {
  return std::string(20, ' ');
}

std::string TRegrasSicoob::Cnab240NossoNumero(const TTitulo& t, const TCedente& c) const {
  const TNossoNumero n = NossoNumero(t, c);
  // Sequence 2 with digit 8 becomes 0000000028; 10 + 2 + 2 + 1 + 5 makes 20 places.
  return TDigitos::Zeros(n.numero + n.digito, 10, "Nosso número") + "01" + Modalidade(c) + "4" + "     ";
}

}  // namespace platform::boleto
