#include "app/reports/TFormatoRelatorio.h"

#include <cmath>
#include <cstdio>

namespace app::reports {

std::string TFormatoRelatorio::Numero(double valor, int casas, bool milhares) {
  char buf[64];
  // Rounded here, so -0,00 never shows for a tiny negative value.
  const double escala = std::pow(10.0, casas);
  double arred = std::round(std::fabs(valor) * escala) / escala;
  const bool negativo = valor < 0 && arred != 0;
  std::snprintf(buf, sizeof buf, "%.*f", casas, arred);
  std::string s(buf);
  // snprintf follows the process locale's decimal point: take whichever it wrote.
  const auto ponto = s.find_first_of(".,");
  std::string inteiro = ponto == std::string::npos ? s : s.substr(0, ponto);
  const std::string fracao = ponto == std::string::npos ? std::string() : s.substr(ponto + 1);
  if (milhares)
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<std::size_t>(i), ".");
  std::string r = negativo ? "-" : "";
  r += inteiro;
  if (casas > 0) r += "," + fracao;
  return r;
}

std::optional<std::string> TFormatoRelatorio::Formatar(double valor, std::string_view formato) {
  if (formato == "2 Casas Decimais") return Numero(valor, 2, false);
  if (formato == "4 Casas Decimais") return Numero(valor, 4, false);
  const bool negativo = valor < 0;
  if (formato == "R$ 2 Casas Decimais" || formato == "R$ 4 Casas Decimais") {
    const std::string n = Numero(std::fabs(valor), formato[3] == '2' ? 2 : 4, true);
    const bool zero = n.find_first_not_of("0,.") == std::string::npos;
    // The pt-BR money format puts the sign before the symbol.
    return std::string(negativo && !zero ? "-R$ " : "R$ ") + n;
  }
  return std::nullopt;
}

}  // namespace app::reports
