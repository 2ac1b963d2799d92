#pragma once
// Numbers to and from text without the C library's locale. Qt hands the user's
// session locale to the C library, and under pt_BR.UTF-8 printf("%f"), strtod,
// std::stod and the streams write and read a decimal comma; every conversion of
// the program goes through std::to_chars/from_chars here instead, so the same
// value gives the same text under any locale.
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class NumeroTexto {
 public:
  // The decimal digits of |valor| rounded to `significativos` digits (exactly that
  // many, trailing zeros kept) and the power of ten of the first one:
  // 1555.5 with 4 gives {"1556", 3}.
  struct Digitos {
    std::string digitos;
    int expoente = 0;
    bool negativo = false;  // the sign of the double (-0.0 is not negative)
  };
  [[nodiscard]] static Digitos Decompor(double valor, int significativos = 15);

  // |valor| with `casas` places, rounded half away from zero on the decimal value the
  // double stands for (its 15 significant digits: 2.675 gives 2.68, 1.005 1.01).
  // `inteiro` has no leading zeros ("" for a zero integer part), `fracao` exactly
  // `casas` digits; `negativo` only when the rounded value is not zero.
  struct Fixo {
    std::string inteiro;
    std::string fracao;
    bool negativo = false;
  };
  [[nodiscard]] static Fixo Arredondar(double valor, int casas);

  // A finite value with `casas` places (rounded as Arredondar), the given decimal
  // character and, when `milhar` is not '\0', that character every three integer
  // digits: Formatar(1555.5, 2, ',', '.') is "1.555,50"; (…, '.', '\0') "1555.50".
  [[nodiscard]] static std::string Formatar(double valor, int casas, char decimal, char milhar = '\0');
  // The pt-BR display form: "1.555,50", "-0,01", "0,00".
  [[nodiscard]] static std::string Brasileiro(double valor, int casas = 2) { return Formatar(valor, casas, ',', '.'); }
  // Money as the office reads it, the sign before the symbol: "R$ 1.555,50", "-R$ 0,01".
  [[nodiscard]] static std::string Moeda(double valor, int casas = 2);
  // The amount a money field shows, as a number: `valor` to the cent, rounded
  // as Arredondar rounds it (100.455 gives 100.46, -10.005 -10.01), so what is
  // stored and computed is what the office reads. A value that is not finite
  // is returned as it is.
  [[nodiscard]] static double Centavos(double valor);

  // The shortest text with "." that reads back as the same double ("1555.5", "1e+20").
  [[nodiscard]] static std::string Curto(double valor);
  // Reads a whole text in the machine form: an optional "-", digits, an
  // optional "." with digits, an optional exponent ("e" or "E", an optional
  // sign, digits): "-1555.5", "1e-3", "1e+20". No blanks, no grouping, no
  // leading "+", no ".5" or "5.", no "inf", "nan" or "infinity"; a value past
  // the double's range is no value. nullopt for anything else.
  [[nodiscard]] static std::optional<double> Ler(std::string_view texto);
};

}  // namespace vx
