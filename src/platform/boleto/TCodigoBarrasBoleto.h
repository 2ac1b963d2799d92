#pragma once
// The parts of a boleto common to every bank: the due factor, the value in cents, the
// 44-digit barcode around a bank's 25-digit free field, and the 47-digit typeable line
// made from it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace platform::boleto {

class TCodigoBarrasBoleto {
 public:
  // Days from 07/10/1997; after 9999 (21/02/2025) the count starts again at 1000, so it
  // keeps four digits. Raises EBoletoException for no date or a date before the base.
  [[nodiscard]] static int FatorVencimento(vx::TDate vencimento);
  // The amount in whole cents (rounded to the nearest). Raises EBoletoException for a
  // negative amount or one beyond the ten digits of the barcode.
  [[nodiscard]] static std::int64_t Centavos(double valor);
  // Bank (3), currency 9, general digit, factor (4), value (10), free field (25).
  [[nodiscard]] static std::string Montar(int numeroBanco, vx::TDate vencimento, double valor,
                                          std::string_view campoLivre);
  // The five fields of the typeable line, digits only: bank, currency and the first five
  // free-field digits with their digit; the next ten with theirs; the last ten with
  // theirs; the general digit; factor and value.
  [[nodiscard]] static std::string LinhaDigitavel(std::string_view codigo44);
  // "BBBMC.CCCCD CCCCC.CCCCCD CCCCC.CCCCCD D FFFFVVVVVVVVVV".
  [[nodiscard]] static std::string FormatarLinha(std::string_view linha47);
};

}  // namespace platform::boleto
