#pragma once
// Number <-> text of the fiscal documents. Every routine uses fixed formats and
// never the process locale: the XML wants "." and no grouping, the prints want the
// Brazilian form ("1.234.567,89"), whatever the machine's regional settings.
#include <cstdint>
#include <string>
#include <string_view>

namespace dfe {

// Accepts "." or "," as decimal separator; every separator but the last is taken as
// grouping and dropped ("1.234,56" and "1,234.56" give 1234.56; "1.234" gives 1.234).
// Raises EConvertError for a text that is no number (the empty text included).
double TextoParaNumero(std::string_view s);
// The default for an empty text or one that TextoParaNumero rejects.
double TextoParaNumeroPadrao(std::string_view s, double padrao = 0.0);
// Formats with the mask (mask language below; an empty mask gives the shortest form of
// up to 15 significant digits), without grouping and with the given decimal character.
std::string NumeroParaTexto(double valor, char decimal = '.', std::string_view mascara = "");
// "0" for no places; otherwise "0." and N zeros, with a leading "," when grouping.
std::string MascaraCasasDecimais(int casas, bool agrupar = true);
// Brazilian form: "," before the decimals, "." grouping; mask ",0.00" when empty.
std::string FormatarNumeroBR(double valor, std::string_view mascara = "");
std::string FormatarValorPorMascara(int indice, double valor);
std::string InteiroComZeros(std::int64_t valor, int largura);
// The integer nearest to value x 10^|casas|, halves away from zero.
std::string NumeroParaInteiroTexto(double valor, int casas);
// Reads a text of digits whose last N digits are decimals ("12345" with 2 gives 123.45).
double InteiroTextoParaNumero(std::string_view s, int casas);

// Mask formatting shared by the routines above. Mask language: "0" mandatory digit,
// "#" optional digit, the first "." the decimal point, "," anywhere in the integer part
// switches on grouping, text in quotes and any other character copied as it stands;
// rounding is half away from zero on the value's 15 significant digits.
std::string FormatarNumeroComMascara(double valor, std::string_view mascara, char decimal, char milhar);

}  // namespace dfe
