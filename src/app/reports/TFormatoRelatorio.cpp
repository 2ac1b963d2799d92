#include "app/reports/TFormatoRelatorio.h"

#include "platform/types/NumeroTexto.h"

namespace app::reports {

std::string TFormatoRelatorio::Numero(double valor, int casas, bool milhares) {
  // Rounded to the places shown, so -0,00 never shows for a tiny negative value.
  return vx::NumeroTexto::Formatar(valor, casas, ',', milhares ? '.' : '\0');
}

std::optional<std::string> TFormatoRelatorio::Formatar(double valor, std::string_view formato) {
  if (formato == "2 Casas Decimais") return Numero(valor, 2, false);
  if (formato == "4 Casas Decimais") return Numero(valor, 4, false);
  if (formato == "R$ 2 Casas Decimais") return vx::NumeroTexto::Moeda(valor, 2);
  if (formato == "R$ 4 Casas Decimais") return vx::NumeroTexto::Moeda(valor, 4);
  return std::nullopt;
}

}  // namespace app::reports
