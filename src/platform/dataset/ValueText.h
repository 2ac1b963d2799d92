#pragma once
// Conversions between dataset values and the texts of a pt-BR desktop, shared
// by the fields, the sort and the filter. Fixed formats, never the process
// locale: "dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss", "hh:mm:ss", "," decimals,
// "True"/"False".
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Value.h"

namespace platform::dataset {

class ValueText {
 public:
  // The value as text; numeric columns arrive as exact text with "." and are
  // shown with ",", trailing zeros of the fraction dropped ("12.50" -> "12,5").
  [[nodiscard]] static std::string Text(const db::Value& value, bool numericText);
  // "R$ 1.234,50" (two places, "." thousands); "" for null.
  [[nodiscard]] static std::string CurrencyText(const db::Value& value);
  // The value as a number when it is one (also numeric text: NumeroTexto's
  // machine form, or the server's "NaN", "Infinity" and "-Infinity");
  // nullopt otherwise.
  [[nodiscard]] static std::optional<double> Number(const db::Value& value);
  // Shortest text of a double that reads back the same, with "," as separator.
  [[nodiscard]] static std::string FloatText(double value);
  // Lower-cases ASCII and the Latin-1 letters of UTF-8 text, for comparisons
  // that ignore case in Portuguese texts.
  [[nodiscard]] static std::string Fold(std::string_view text);
  // Fold with the accents of Latin-1 letters removed, for sorting.
  [[nodiscard]] static std::string Collate(std::string_view text);
  // Three-way comparison of two values of one column: null first, numbers and
  // dates by magnitude, texts ignoring accents and case (then byte-wise). Texts compare as
  // numbers only for numeric columns (numericText), whose exact values arrive as text.
  [[nodiscard]] static int Compare(const db::Value& a, const db::Value& b, bool numericText);
};

}  // namespace platform::dataset
