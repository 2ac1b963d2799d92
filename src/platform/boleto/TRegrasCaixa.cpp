/*
 * Derives the bank's fields from two padded values, the six-digit assignor code and the 17-digit
 * "nosso número", both closed by the same Digito11. The free field, the print and the remittance
 * cut or extend these values, so a change of either width shifts all of them.
 */
#include "platform/boleto/TRegrasCaixa.h"

#include "platform/boleto/TDigitos.h"
#include "platform/boleto/TRegistroCnab.h"

namespace platform::boleto {

namespace {

std::string Beneficiario(const TCedente& c) { return TDigitos::Zeros(c.CodigoNoBanco(), 6, "Código do beneficiário"); }

}  // namespace

int TRegrasCaixa::Digito11(const std::string& numero) {
  const int d = 11 - TDigitos::SomaPonderada(numero, {2, 3, 4, 5, 6, 7, 8, 9}) % 11;
  // A remainder of 1 or 0 gives 10 or 11, which becomes 0; code 000001 sums to 2 and gives 9.
  return d > 9 ? 0 : d;
}

TNossoNumero TRegrasCaixa::NossoNumero(const TTitulo& t, const TCedente&) const {
  const std::string n = "14" + TDigitos::Zeros(t.NossoNumero, 15, "Nosso número");
  return {n, std::to_string(Digito11(n))};
}

std::string TRegrasCaixa::NossoNumeroImpresso(const TTitulo& t, const TCedente& c) const {
  const TNossoNumero n = NossoNumero(t, c);
  return n.numero.substr(0, 2) + "/" + n.numero.substr(2) + "-" + n.digito;
}

std::string TRegrasCaixa::CampoLivre(const TTitulo& t, const TCedente& c) const {
  const std::string b = Beneficiario(c);
  const std::string seq = NossoNumero(t, c).numero.substr(2);  // 15 digits
  // The sequence is split 3, 3 and 9 around the constants: 123456789012345 goes in as 123 1 456 4
  // 789012345. The last digit covers these 24, the code's own digit included, so it is taken after
  // they are joined.
  const std::string sem = b + std::to_string(Digito11(b)) + seq.substr(0, 3) + "1" + seq.substr(3, 3) + "4" +
                          seq.substr(6, 9);
  return sem + std::to_string(Digito11(sem));
}

std::string TRegrasCaixa::AgenciaCodigoBeneficiario(const TCedente& c) const {
  const std::string b = Beneficiario(c);
  return TDigitos::Zeros(c.Agencia, 4, "Agência") + " / " + b + "-" + std::to_string(Digito11(b));
}

std::string TRegrasCaixa::Cnab240Convenio(const TCedente& c, const std::string&, bool lote) const {
  // The assignor code goes in the lot header only; the file header gets zeros.
  return lote ? Beneficiario(c) + std::string(14, '0') : std::string(20, '0');
}

std::string TRegrasCaixa::Cnab240Conta(const TCedente& c, TLugarConta240) const {
  TRegistroCnab r(20);
  // 5 + 1 + 6 places, then eight zeros, fill the 20.
  r.Num(1, 5, c.Agencia, "Agência").Num(6, 6, c.AgenciaDigito, "Dígito da agência").Fixo(7, Beneficiario(c));
  r.Fixo(13, "00000000");
  return r.Texto();
}

std::string TRegrasCaixa::Cnab240NossoNumero(const TTitulo& t, const TCedente& c) const {
  return "000" + NossoNumero(t, c).numero;
}

}  // namespace platform::boleto
