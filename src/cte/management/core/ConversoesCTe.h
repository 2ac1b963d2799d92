#pragma once
// The small conversions the document builders apply to stored values: amounts
// to the tree's fixed point, the digits of a text, display texts compared
// without regard to letter case, the RNTRC as the authority takes it and the
// Simples Nacional remark.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/Currency.h"

namespace cte::gestao {

// The stored double as the tree's Currency (rounded to 4 places).
[[nodiscard]] vx::Currency Moeda(double valor);
[[nodiscard]] std::string SomenteNumeros(std::string_view texto);
// ASCII letters and digits, letters upper-cased.
[[nodiscard]] std::string SomenteLetrasNumerosMaiusculas(std::string_view texto);
// The digits of the text as a number; 0 when it has none.
[[nodiscard]] int32_t InteiroDosDigitos(std::string_view texto);
// Equal but for the case of ASCII letters (accented letters compare exactly).
[[nodiscard]] bool MesmoTexto(std::string_view a, std::string_view b);
// The digits of the RNTRC, then a leading "0" dropped while 9 or more digits
// remain ("012345678" -> "12345678"; "1234567" stays).
[[nodiscard]] std::string NormalizarRNTRC(std::string_view rntrc);
// The template with every "[alisn]" replaced by the rate and every "[vlsn]" by
// valorTotal x rate / 100 (rounded to cents, ties to even), both written with
// two decimals and a decimal comma whatever the locale ("3,50", "35,00").
[[nodiscard]] std::string ObservacaoSimplesNacional(std::string_view modelo, double aliquota, double valorTotal);

}  // namespace cte::gestao
