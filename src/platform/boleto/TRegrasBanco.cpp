/*
 * Maps a bank's kind to its rules object and supplies the steps those rules share. Para comes
 * first; on the object it gives, CodigoBarras and the base print and CNAB 240 forms of the "nosso
 * número" call the virtual CampoLivre and NossoNumero, so a subclass changes their result by
 * overriding those two. Nothing is kept between calls: each result comes from the title and
 * assignor passed in.
 */
#include "platform/boleto/TRegrasBanco.h"

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TDigitos.h"
#include "platform/boleto/TRegistroCnab.h"
#include "platform/boleto/TRegrasBancoDoBrasil.h"
#include "platform/boleto/TRegrasBradesco.h"
#include "platform/boleto/TRegrasCaixa.h"
#include "platform/boleto/TRegrasSicoob.h"

namespace platform::boleto {

std::string TRegrasBanco::MensagemSemLeiaute(int numeroBanco) {
  return "Banco " + std::to_string(numeroBanco) + " sem leiaute de boleto/remessa disponível.";
}

// The caller owns the new object. A kind not listed raises instead of giving a null pointer.
std::unique_ptr<TRegrasBanco> TRegrasBanco::Para(const TBanco& banco) {
  switch (banco.TipoCobranca) {
    case TTipoCobranca::cobBancoDoBrasil: return std::make_unique<TRegrasBancoDoBrasil>();
    case TTipoCobranca::cobCaixaEconomica: return std::make_unique<TRegrasCaixa>();
    case TTipoCobranca::cobBradesco: return std::make_unique<TRegrasBradesco>();
    case TTipoCobranca::cobBancoob: return std::make_unique<TRegrasSicoob>();
    default: throw EBoletoException(MensagemSemLeiaute(banco.Numero));
  }
}

std::string TRegrasBanco::NumeroImpresso() const {
  return TDigitos::Zeros(std::to_string(Numero()), 3, "Número do banco") + "-" + std::to_string(Digito());
}

std::string TRegrasBanco::CodigoBarras(const TTitulo& titulo, const TCedente& cedente) const {
  return TCodigoBarrasBoleto::Montar(Numero(), titulo.Vencimento, titulo.ValorDocumento, CampoLivre(titulo, cedente));
}

std::string TRegrasBanco::NossoNumeroImpresso(const TTitulo& titulo, const TCedente& cedente) const {
  const TNossoNumero n = NossoNumero(titulo, cedente);
  // An empty digit means the number has none, so the hyphen is dropped with it.
  return n.digito.empty() ? n.numero : n.numero + "-" + n.digito;
}

std::string TRegrasBanco::AgenciaCodigoBeneficiario(const TCedente& c) const {
  auto comDigito = [](const std::string& n, const std::string& d) { return d.empty() ? n : n + "-" + d; };
  return comDigito(c.Agencia, c.AgenciaDigito) + " / " + comDigito(c.Conta, c.ContaDigito);
}

std::string TRegrasBanco::Cnab240Convenio(const TCedente& cedente, const std::string&, bool) const {
  TRegistroCnab r(20);
  r.Alfa(1, 20, cedente.CodigoNoBanco());
  return r.Texto();
}

std::string TRegrasBanco::Cnab240Conta(const TCedente& c, TLugarConta240) const {
  TRegistroCnab r(20);
  // Agency 1234 becomes 01234 in places 1 to 5 and the account takes twelve places; place 20 stays
  // blank.
  r.Num(1, 5, c.Agencia, "Agência").Alfa(6, 6, c.AgenciaDigito).Num(7, 18, c.Conta, "Conta").Alfa(19, 19, c.ContaDigito);
  return r.Texto();
}

std::string TRegrasBanco::Cnab240NossoNumero(const TTitulo& titulo, const TCedente& cedente) const {
  const TNossoNumero n = NossoNumero(titulo, cedente);
  TRegistroCnab r(20);
  // The digit follows without a hyphen: eleven digits and an "X" take 12 places and leave 8 blank.
  r.Alfa(1, 20, n.numero + n.digito);
  return r.Texto();
}

}  // namespace platform::boleto
