#pragma once
// Number formats of a report column, as the designer names them, in pt-BR texts:
// "2 Casas Decimais" 1234,56; "4 Casas Decimais" 1234,5600; "R$ 2 Casas Decimais"
// R$ 1.234,56; "R$ 4 Casas Decimais" R$ 1.234,5600. "Nenhuma" (and any other word)
// keeps the field's own display text.
#include <optional>
#include <string>
#include <string_view>

namespace app::reports {

class TFormatoRelatorio {
 public:
  // The formatted number; nullopt for "Nenhuma" or an unknown word (the caller shows
  // the value's own text).
  [[nodiscard]] static std::optional<std::string> Formatar(double valor, std::string_view formato);
  // Fixed decimals with "," and, when asked, "." between thousands.
  [[nodiscard]] static std::string Numero(double valor, int casas, bool milhares);
};

}  // namespace app::reports
