/*
 * Turns text into doubles and doubles into text. Reading first reduces the separators to a single
 * point and then parses strictly, so a text that is only partly a number raises instead of giving
 * its first digits. Writing goes either through the mask formatter, to which the Brazilian-form
 * routines pass their own separators, or through the value's plain digits and exponent. Nothing is
 * kept between calls.
 */
#include "dfe/util/Numeros.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "dfe/util/EConvertError.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "platform/types/NumeroTexto.h"

namespace dfe {
namespace {

// Parses s, where "." is the decimal point, and quotes original in the error so that the message
// shows the text as it was given.
double Converter(const std::string& s, std::string_view original) {
  std::string_view v = s;
  // from_chars takes a leading minus but no plus.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double r = 0;
  auto res = std::from_chars(v.data(), v.data() + v.size(), r);
  // Stopping before the end rejects "12abc"; the isfinite test rejects "inf" and "nan", which
  // from_chars reads as numbers.
  if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(r))
    throw EConvertError("'" + std::string(original) + "' não é um valor numérico válido");
  return r;
}

}  // namespace

// Reads the mask once into counts, flags and literals, then rounds the value and dresses its
// digits: 1234.5 with ",0.00" and the Brazilian separators gives "1.234,50".
std::string FormatarNumeroComMascara(double valor, std::string_view mascara, char decimal, char milhar) {
  std::string prefixo, sufixo;
  int minInteiros = 0, minDecimais = 0, maxDecimais = 0;
  bool agrupar = false, noDecimal = false, viuDigito = false;
  for (std::size_t i = 0; i < mascara.size(); ++i) {
    const char c = mascara[i];
    // Literals before the first digit mark or decimal point form the prefix, later ones the
    // suffix.
    std::string* literal = viuDigito ? &sufixo : &prefixo;
    if (c == '"' || c == '\'') {
      auto f = mascara.find(c, i + 1);
      // An unclosed quote runs to the end of the mask.
      if (f == std::string_view::npos) f = mascara.size();
      literal->append(mascara.substr(i + 1, f - i - 1));
      i = f;
    } else if (c == '0' || c == '#') {
      viuDigito = true;
      if (noDecimal) {
        ++maxDecimais;
        // A "0" makes the places before it mandatory too: "0.0#" shows one or two decimals, "0.#0"
        // two.
        if (c == '0') minDecimais = maxDecimais;
      } else if (c == '0' || minInteiros > 0) {
        // A "#" counts only after the first "0", so "#,##0" demands one digit and "0##" three.
        ++minInteiros;
      }
    } else if (c == '.' && !noDecimal) {
      noDecimal = true;
      viuDigito = true;
    } else if (c == ',' && !noDecimal) {
      agrupar = true;
    } else {
      literal->push_back(c);
    }
  }
  auto [inteiro, fracao, negativo] = vx::NumeroTexto::Arredondar(valor, maxDecimais);
  while (static_cast<int>(fracao.size()) > minDecimais && fracao.back() == '0') fracao.pop_back();
  if (static_cast<int>(inteiro.size()) < minInteiros) inteiro.insert(0, minInteiros - inteiro.size(), '0');
  // Works from the right so that the positions still to come do not shift: "1234567" becomes
  // "1234.567", then "1.234.567".
  if (agrupar && milhar != '\0')
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<std::size_t>(i), 1, milhar);
  std::string r = negativo ? "-" : "";
  r += prefixo + inteiro;
  // When no decimals remain, the decimal character goes too.
  if (!fracao.empty()) r += decimal + fracao;
  return r + sufixo;
}

double TextoParaNumero(std::string_view s) {
  std::string t = utf8::Aparar(s);
  for (char& c : t)
    if (c == ',') c = '.';
  // Erasing the first point each time leaves the last one: "1.234,56" is "1.234.56" by now and
  // becomes "1234.56".
  for (auto n = std::count(t.begin(), t.end(), '.'); n > 1; --n) t.erase(t.find('.'), 1);
  return Converter(t, s);
}

double TextoParaNumeroPadrao(std::string_view s, double padrao) {
  if (s.empty()) return padrao;
  try {
    return TextoParaNumero(s);
  } catch (const EConvertError&) {
    return padrao;
  }
}

std::string NumeroParaTexto(double valor, char decimal, std::string_view mascara) {
  if (!mascara.empty()) return FormatarNumeroComMascara(valor, mascara, decimal, '\0');
  if (!std::isfinite(valor)) return std::isnan(valor) ? "NAN" : (valor > 0 ? "INF" : "-INF");
  // Takes negative zero as well, which so loses its sign.
  if (valor == 0.0) return "0";
  const vx::NumeroTexto::Digitos d = vx::NumeroTexto::Decompor(valor);
  std::string dig = d.digitos;
  while (dig.size() > 1 && dig.back() == '0') dig.pop_back();
  std::string r = d.negativo ? "-" : "";
  if (d.expoente >= 15 || d.expoente < -5) {
    // Exponent form for values outside what fifteen fixed digits can show.
    r += dig.substr(0, 1);
    if (dig.size() > 1) r += decimal + dig.substr(1);
    return r + "E" + std::to_string(d.expoente);
  }
  // 0.00123 has the digits "123" and exponent -3, so two zeros go before them.
  if (d.expoente < 0) return r + "0" + decimal + std::string(static_cast<std::size_t>(-d.expoente - 1), '0') + dig;
  // Number of digits before the separator: 12.5 has exponent 1, hence two. 1200 needs four but has
  // only the digits "12", so zeros fill the rest.
  const auto pontos = static_cast<std::size_t>(d.expoente) + 1;
  if (dig.size() <= pontos) return r + dig + std::string(pontos - dig.size(), '0');
  return r + dig.substr(0, pontos) + decimal + dig.substr(pontos);
}

std::string MascaraCasasDecimais(int casas, bool agrupar) {
  if (casas <= 0) return "0";
  return (agrupar ? "," : "") + std::string("0.") + std::string(static_cast<std::size_t>(casas), '0');
}

// The mask itself keeps "." for decimals and "," for grouping; only the output swaps them.
std::string FormatarNumeroBR(double valor, std::string_view mascara) {
  return FormatarNumeroComMascara(valor, mascara.empty() ? std::string_view(",0.00") : mascara, ',', '.');
}

// The first six masks give the same result, since "#" before the first "0" demands nothing and a
// single "," switches on grouping. An index outside the table falls back to ",0.00". The last mask
// only appends the sign, without scaling: 7 gives "07%".
std::string FormatarValorPorMascara(int indice, double valor) {
  static constexpr std::string_view kMascaras[] = {"#,##0.00",
                                                   "#,###,##0.00",
                                                   "###,###,##0.00",
                                                   "#,###,###,##0.00",
                                                   "#,###,###,###,##0.00",
                                                   "###,###,###,###,##0.00",
                                                   ",0.000",
                                                   ",0.0000",
                                                   "#00%"};
  const bool valido = indice >= 0 && indice < static_cast<int>(std::size(kMascaras));
  return FormatarNumeroBR(valor, valido ? kMascaras[indice] : std::string_view());
}

std::string InteiroComZeros(std::int64_t valor, int largura) { return InteiroParaTextoComZeros(valor, largura); }

std::string NumeroParaInteiroTexto(double valor, int casas) {
  const double escalado = valor * std::pow(10.0, std::abs(casas));
  const double r = std::round(escalado);  // halves away from zero
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
  std::string t(buf, res.ptr);
  // A small negative value such as -0.001 with 2 places rounds to negative zero.
  return t == "-0" ? "0" : t;
}

double InteiroTextoParaNumero(std::string_view s, int casas) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos)
    throw EConvertError("'" + std::string(s) + "' não é um valor numérico válido");
  std::string t(s);
  if (casas > 0) {
    // One digit must stay before the point: "5" with 2 places becomes "005", then "0.05".
    if (static_cast<int>(t.size()) < casas + 1) t.insert(0, casas + 1 - t.size(), '0');
    t.insert(t.size() - casas, 1, '.');
  }
  return Converter(t, s);
}

}  // namespace dfe
