#pragma once
// A whole number read from text exactly, never through a double: the integer
// form of NumeroTexto's machine grammar (digits, an optional "-"), with the
// sign "+" also taken and a fraction of zeros only, as stored texts and typed
// values write whole numbers ("2.00", "-7,0").
#include <cstdint>
#include <optional>
#include <string_view>

namespace vx {

class InteiroTexto {
 public:
  // The value of a whole text: one optional sign ("+" or "-"), digits, and
  // optionally one of `decimais` followed by zeros only. No blanks, no
  // grouping, no exponent, no ".0" or "2."; a value past the 64-bit integer's
  // range is no value. Read digit by digit, so no digit past 2^53 is lost and
  // no fraction rounded away. nullopt for anything else.
  [[nodiscard]] static std::optional<std::int64_t> Ler(std::string_view texto, std::string_view decimais = ".");
};

}  // namespace vx
