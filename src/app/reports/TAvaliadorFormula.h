#pragma once
// The arithmetic of a report's calculated columns: numbers written with ".", the
// operators + - * /, unary minus, parentheses, and columns named by their caption
// between double quotes ("Valor Frete"), matched ignoring letter case. Formulas are
// typed by users and stored in the report tables: they are read here, never handed to
// SQL or to any script engine.
//
// A formula that does not read, a caption that names no column offered, a column whose
// value is null and a division by zero all give no value: the cell or total stays empty.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app::reports {

class TAvaliadorFormula {
 public:
  // Longest formula read (the column's size) and deepest nesting of parentheses and
  // unary minus: a stored text cannot make the reader recurse without end.
  static constexpr std::size_t TamanhoMaximo = 1000;
  static constexpr int ProfundidadeMaxima = 64;

  // Value of a column by its caption as written in the formula: nullopt when the caption
  // names no column offered; an empty inner optional when the column's value is null.
  using TValorColuna = std::function<std::optional<std::optional<double>>(std::string_view caption)>;

  [[nodiscard]] static std::optional<double> Avaliar(std::string_view formula, const TValorColuna& valor);
  // Whether the formula reads, every caption naming a column offered (values ignored).
  [[nodiscard]] static bool Valida(std::string_view formula, const TValorColuna& valor);
  // The caption folded for comparison ignoring letter case (accented letters included).
  [[nodiscard]] static std::string Chave(std::string_view caption);
};

}  // namespace app::reports
