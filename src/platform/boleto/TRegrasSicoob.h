#pragma once
// Sicoob (756): the "nosso número" is a seven-digit sequence whose check digit runs
// the weights 3, 1, 9, 7 over cooperative, client code and sequence; the free field
// carries wallet, cooperative, modality, client code, number and instalment.
#include "platform/boleto/TRegrasBanco.h"

namespace platform::boleto {

class TRegrasSicoob : public TRegrasBanco {
 public:
  [[nodiscard]] int Numero() const override { return 756; }
  [[nodiscard]] int Digito() const override { return 0; }
  [[nodiscard]] std::string NomeRemessa() const override { return "SICOOB"; }
  [[nodiscard]] std::string NomeImpresso() const override { return "Sicoob"; }
  [[nodiscard]] TLayoutRemessa Layout() const override { return TLayoutRemessa::c240; }
  [[nodiscard]] TNossoNumero NossoNumero(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string CampoLivre(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string AgenciaCodigoBeneficiario(const TCedente& cedente) const override;
  [[nodiscard]] std::string Cnab240Convenio(const TCedente& cedente, const std::string& carteira,
                                            bool lote) const override;
  [[nodiscard]] std::string Cnab240NossoNumero(const TTitulo& titulo, const TCedente& cedente) const override;
  [[nodiscard]] std::string Cnab240Emissao() const override { return "1222"; }
  [[nodiscard]] int Cnab240VersaoArquivo() const override { return 81; }
  [[nodiscard]] int Cnab240VersaoLote() const override { return 40; }

  // Cooperative (4), client code (10) and sequence (7) under the weights 3, 1, 9, 7
  // from the left; remainders 0 and 1 give 0, any other 11 less it.
  [[nodiscard]] static int DigitoNossoNumero(const std::string& cooperativa, const std::string& cliente,
                                             const std::string& sequencia);
};

}  // namespace platform::boleto
