#pragma once
// Conversion between a code and an enumeration member through a table of rows that
// the caller gives for one call: parallel sequences of codes (text) and values (the
// members, or their ordinals). The table converters of the document codes rest on
// these; tables are small (at most about a hundred rows), so a linear scan serves.
#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>

namespace dfe {

// Compares two UTF-8 texts without regard to letter case (simple case folding of the
// ASCII and Latin-1 letters, which is all the code tables hold).
[[nodiscard]] bool TextoIgualSemCaixa(std::string_view a, std::string_view b);

// Compares the text with every code without regard to case; the last matching row
// wins. ok tells whether some row matched; without a match the result is the value
// of the first row. The text is not trimmed.
template <typename Codigos, typename Valores>
[[nodiscard]] auto TextoParaValorEnumerado(bool& ok, std::string_view texto, const Codigos& codigos,
                                           const Valores& valores) -> std::ranges::range_value_t<Valores> {
  using V = std::ranges::range_value_t<Valores>;
  ok = false;
  V resultado{};
  auto v = std::ranges::begin(valores);
  const auto vFim = std::ranges::end(valores);
  if (v != vFim) resultado = *v;
  for (auto c = std::ranges::begin(codigos); c != std::ranges::end(codigos) && v != vFim; ++c, ++v) {
    if (TextoIgualSemCaixa(std::string_view(*c), texto)) {
      resultado = *v;
      ok = true;
    }
  }
  return resultado;
}

// Same contract, but the first matching row wins.
template <typename Codigos, typename Valores>
[[nodiscard]] auto BuscarValorEnumerado(bool& ok, std::string_view texto, const Codigos& codigos,
                                        const Valores& valores) -> std::ranges::range_value_t<Valores> {
  using V = std::ranges::range_value_t<Valores>;
  ok = false;
  auto v = std::ranges::begin(valores);
  const auto vFim = std::ranges::end(valores);
  if (v == vFim) return V{};
  const V primeiro = *v;
  for (auto c = std::ranges::begin(codigos); c != std::ranges::end(codigos) && v != vFim; ++c, ++v) {
    if (TextoIgualSemCaixa(std::string_view(*c), texto)) {
      ok = true;
      return *v;
    }
  }
  return primeiro;
}

// The code of the last row whose value equals the given one; empty when none does.
template <typename Valor, typename Codigos, typename Valores>
[[nodiscard]] std::string ValorEnumeradoParaTexto(const Valor& valor, const Codigos& codigos,
                                                  const Valores& valores) {
  std::string resultado;
  auto v = std::ranges::begin(valores);
  for (auto c = std::ranges::begin(codigos); c != std::ranges::end(codigos) && v != std::ranges::end(valores);
       ++c, ++v)
    if (*v == valor) resultado = std::string(std::string_view(*c));
  return resultado;
}

// The code at the member's position in a table with one code per member, in member
// order. A value outside the table gives the empty text rather than reading past it.
template <typename Valor, typename Codigos>
[[nodiscard]] std::string ValorEnumeradoPorIndice(const Valor& valor, const Codigos& codigos) {
  const auto i = static_cast<std::size_t>(valor);
  if (i >= static_cast<std::size_t>(std::ranges::size(codigos))) return {};
  return std::string(std::string_view(*std::ranges::next(std::ranges::begin(codigos), i)));
}

}  // namespace dfe
