/*
 * Builds a boleto's barcode and the typeable line derived from it. Montar joins bank, due factor,
 * value and free field, then inserts the general check digit; LinhaDigitavel rearranges those 44
 * digits into 47, and FormatarLinha only adds the separators. Input that does not fit raises
 * EBoletoException.
 */
#include "platform/boleto/TCodigoBarrasBoleto.h"

#include <cmath>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TDigitos.h"

namespace platform::boleto {

int TCodigoBarrasBoleto::FatorVencimento(vx::TDate vencimento) {
  if (vencimento.IsZero()) throw EBoletoException("Título sem data de vencimento");
  // The floor drops any time of day, so that the count is in whole days.
  const long dias = std::lround(std::floor(vencimento.value) - vx::TDayCount::EncodeDate(1997, 10, 7));
  if (dias < 0) throw EBoletoException("Vencimento anterior a 07/10/1997");
  if (dias <= 9999) return static_cast<int>(dias);
  // The cycle is 9000 days long: day 10000 gives 1000, day 18999 gives 9999 and day 19000 gives
  // 1000 again.
  return static_cast<int>((dias - 1000) % 9000 + 1000);
}

std::int64_t TCodigoBarrasBoleto::Centavos(double valor) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(valor >= 0)) throw EBoletoException("Valor do título inválido");
  // Rounding is needed because the product can fall just short: 19.99 * 100 is slightly below 1999
  // and a plain cast would give 1998.
  const double c = std::round(valor * 100);
  if (c > 9999999999.0) throw EBoletoException("Valor do título acima de 99.999.999,99");
  return static_cast<std::int64_t>(c);
}

std::string TCodigoBarrasBoleto::Montar(int numeroBanco, vx::TDate vencimento, double valor,
                                        std::string_view campoLivre) {
  if (campoLivre.size() != 25 || !TDigitos::SoDigitos(campoLivre))
    throw EBoletoException("Campo livre sem 25 dígitos: \"" + std::string(campoLivre) + "\"");
  const std::string banco = TDigitos::Zeros(std::to_string(numeroBanco), 3, "Número do banco");
  const std::string fator = TDigitos::Zeros(std::to_string(FatorVencimento(vencimento)), 4, "Fator de vencimento");
  const std::string valor10 = TDigitos::Zeros(std::to_string(Centavos(valor)), 10, "Valor");
  const std::string sem = banco + "9" + fator + valor10 + std::string(campoLivre);
  // The general digit is computed over the 43 other digits and then becomes the fifth character,
  // after bank and currency.
  return sem.substr(0, 4) + std::to_string(TDigitos::DigitoGeral(sem)) + sem.substr(4);
}

std::string TCodigoBarrasBoleto::LinhaDigitavel(std::string_view c) {
  if (c.size() != 44 || !TDigitos::SoDigitos(c))
    throw EBoletoException("Código de barras sem 44 dígitos: \"" + std::string(c) + "\"");
  // The free field starts at index 19, so its 25 digits are split 5, 10 and 10 over the three
  // fields.
  const std::string campo1 = std::string(c.substr(0, 4)) + std::string(c.substr(19, 5));
  const std::string campo2(c.substr(24, 10));
  const std::string campo3(c.substr(34, 10));
  return campo1 + std::to_string(TDigitos::Modulo10(campo1)) + campo2 + std::to_string(TDigitos::Modulo10(campo2)) +
         campo3 + std::to_string(TDigitos::Modulo10(campo3)) + std::string(c.substr(4, 1)) +
         std::string(c.substr(5, 14));
}

std::string TCodigoBarrasBoleto::FormatarLinha(std::string_view l) {
  if (l.size() != 47) throw EBoletoException("Linha digitável sem 47 dígitos");
  const auto p = [&](std::size_t i, std::size_t n) { return std::string(l.substr(i, n)); };
  return p(0, 5) + "." + p(5, 5) + " " + p(10, 5) + "." + p(15, 6) + " " + p(21, 5) + "." + p(26, 6) + " " + p(32, 1) +
         " " + p(33, 14);
}

}  // namespace platform::boleto
