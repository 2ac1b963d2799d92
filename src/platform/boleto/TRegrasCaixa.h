#pragma once
// Caixa Econômica Federal (104), registered collection issued by the assignor: a
// "nosso número" of 17 digits beginning with "14", a six-digit assignor code with its
// own check digit, and a free field closed by a check digit of its own.
#include "platform/boleto/TRegrasBanco.h"

namespace platform::boleto {

class TRegrasCaixa : public TRegrasBanco {
 public:
  [[nodiscard]] int Numero() const override { return 104; }
  [[nodiscard]] int Digito() const override { return 0; }
  [[nodiscard]] std::string NomeRemessa() const override { return "CAIXA ECONOMICA FEDERAL"; }
  [[nodiscard]] std::string NomeImpresso() const override { return "CAIXA"; }
  [[nodiscard]] TLayoutRemessa Layout() const override { return TLayoutRemessa::c240; }
  [[nodiscard]] TNossoNumero NossoNumero(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string NossoNumeroImpresso(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string CampoLivre(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string AgenciaCodigoBeneficiario(const TCedente& cedente) const override;
  [[nodiscard]] std::string CarteiraImpressa(const TTitulo&) const override { return "RG"; }
  [[nodiscard]] std::string Cnab240Convenio(const TCedente& cedente, const std::string& carteira,
                                            bool lote) const override;
  [[nodiscard]] std::string Cnab240Conta(const TCedente& cedente, TLugarConta240 lugar) const override;
  [[nodiscard]] std::string Cnab240NossoNumero(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string Cnab240Emissao() const override { return "1220"; }

  // Modulus 11 with weights 2 to 9 from the right: 11 less the remainder, 0 above 9.
  [[nodiscard]] static int Digito11(const std::string& numero);
};

}  // namespace platform::boleto
