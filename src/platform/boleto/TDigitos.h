#pragma once
// Weighted digit sums and the check digits shared by every bank: the modulus-10 digit
// of the typeable line's fields and the general digit of the barcode. Each bank's own
// check digits are built on SomaPonderada in its rules.
#include <string>
#include <string_view>
#include <vector>

namespace platform::boleto {

class TDigitos {
 public:
  // Sum of each digit times its weight, weights taken from the rightmost digit leftwards
  // and repeated when they run out. Raises EBoletoException for a character that is
  // not a digit.
  [[nodiscard]] static int SomaPonderada(std::string_view digitos, const std::vector<int>& pesosDaDireita);
  // Weights 2, 1, 2, ... from the right, a two-digit product counting as the sum of its
  // digits; the digit is what takes the sum to the next multiple of 10.
  [[nodiscard]] static int Modulo10(std::string_view digitos);
  // The barcode's general digit over its other 43 digits: weights 2 to 9 from the right,
  // 11 less the remainder by 11; 0, 10 and 11 become 1.
  [[nodiscard]] static int DigitoGeral(std::string_view digitos43);
  // Only the digits 0-9 of the text.
  [[nodiscard]] static std::string SomenteDigitos(std::string_view texto);
  [[nodiscard]] static bool SoDigitos(std::string_view texto);
  // The digits right-aligned in 'tamanho' places, zeros on the left. Raises
  // EBoletoException naming the field when it holds anything but digits or more
  // significant digits than fit.
  [[nodiscard]] static std::string Zeros(std::string_view texto, std::size_t tamanho, std::string_view campo);
};

}  // namespace platform::boleto
