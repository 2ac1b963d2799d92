/*
 * Formats and reads doubles through std::to_chars and std::from_chars. Decompor yields decimal
 * digits, Arredondar rounds them as text, and Formatar adds the separators for the display forms.
 * Centavos closes the loop by formatting to two places and reading the result back with Ler, which
 * accepts only the form that FormaMaquina checks first.
 */
#include "platform/types/NumeroTexto.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vx {

NumeroTexto::Digitos NumeroTexto::Decompor(double valor, int significativos) {
  if (significativos < 1) significativos = 1;
  if (significativos > 17) significativos = 17;
  Digitos d;
  d.negativo = std::signbit(valor) && valor != 0.0;
  // Infinity and NaN have no digits: callers give them their own text first.
  if (!std::isfinite(valor)) {
    d.digitos.assign(static_cast<std::size_t>(significativos), '0');
    return d;
  }
  char buf[64];
  // The precision counts digits after the point, hence one less than asked. 1555.5 with four
  // digits gives "1.556e+03", from which the digits 1 and 556 and the exponent 3 are cut out.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, significativos - 1);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = s.find('e');
  d.digitos.assign(s.substr(0, 1));
  // With one significant digit the text has no point, as in "2e+00", so there is nothing more to
  // append.
  if (e > 2) d.digitos.append(s.substr(2, e - 2));
  std::string_view exp = s.substr(e + 1);
  // from_chars refuses a leading "+", which to_chars writes before exponents that are not
  // negative.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  (void)std::from_chars(exp.data(), exp.data() + exp.size(), d.expoente);
  return d;
}

NumeroTexto::Fixo NumeroTexto::Arredondar(double valor, int casas) {
  if (casas < 0) casas = 0;
  // Fifteen digits hide the binary error: 2.675 is stored slightly lower, but its digits read 2675
  // followed by zeros, so two places give 2.68.
  const Digitos d = Decompor(valor, 15);
  // The digits placed on a grid of `pontos` digits before the point.
  std::string todos = d.digitos;
  int pontos = d.expoente + 1;
  // Values below 1 need zeros in front: 0.05 has exponent -2, so two zeros are added and "005..."
  // splits into "0" and "05".
  if (pontos <= 0) {
    todos.insert(0, static_cast<std::size_t>(-pontos) + 1, '0');
    pontos = 1;
  }
  // Makes sure that the digit after the last kept place exists, since it decides the rounding.
  const auto precisa = static_cast<std::size_t>(pontos + casas + 1);
  if (todos.size() < precisa) todos.append(precisa - todos.size(), '0');
  const bool sobe = todos[static_cast<std::size_t>(pontos + casas)] >= '5';
  todos.resize(static_cast<std::size_t>(pontos + casas));
  if (sobe) {
    auto i = static_cast<int>(todos.size()) - 1;
    while (i >= 0 && todos[static_cast<std::size_t>(i)] == '9') todos[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++todos[static_cast<std::size_t>(i)];
    } else {
      // All digits were 9 and the carry ran off the front: 9.995 to two places goes from "999" to
      // "000" to "1000", with two digits before the point.
      todos.insert(0, 1, '1');
      ++pontos;
    }
  }
  Fixo f;
  f.inteiro = todos.substr(0, static_cast<std::size_t>(pontos));
  f.fracao = todos.substr(static_cast<std::size_t>(pontos));
  const auto nz = f.inteiro.find_first_not_of('0');
  f.inteiro = nz == std::string::npos ? std::string() : f.inteiro.substr(nz);
  // A value rounded to zero loses its sign, so -0.001 to two places shows no minus.
  f.negativo = d.negativo && (!f.inteiro.empty() || f.fracao.find_first_not_of('0') != std::string::npos);
  return f;
}

std::string NumeroTexto::Formatar(double valor, int casas, char decimal, char milhar) {
  const Fixo f = Arredondar(valor, casas);
  std::string inteiro = f.inteiro.empty() ? "0" : f.inteiro;
  if (milhar != '\0')
    for (auto i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<std::size_t>(i), 1, milhar);
  std::string r = f.negativo ? "-" : "";
  r += inteiro;
  if (!f.fracao.empty()) r += decimal + f.fracao;
  return r;
}

std::string NumeroTexto::Moeda(double valor, int casas) {
  const std::string texto = Brasileiro(valor, casas);
  // Formatar writes at least one digit, so front() has a character to read.
  return texto.front() == '-' ? "-R$ " + texto.substr(1) : "R$ " + texto;
}

double NumeroTexto::Centavos(double valor) {
  if (!std::isfinite(valor)) return valor;
  // Reading the rounded text back gives the double nearest to the shown amount, which scaling by
  // 100 and dividing would not ensure.
  const std::optional<double> v = Ler(Formatar(valor, 2, '.'));
  // Near the largest double, rounding to 15 digits can pass the range and Ler then gives nothing;
  // the value is kept as it was.
  return v ? *v : valor;
}

std::string NumeroTexto::Curto(double valor) {
  char buf[64];
  // Infinity and NaN are written as "inf" and "nan", which Ler does not read back.
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  return std::string(buf, r.ptr);
}

namespace {

// Digits from i on; where they end.
std::size_t Digitos(std::string_view t, std::size_t i) {
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  return i;
}

// -?digits(.digits)?([eE][+-]?digits)?: what Curto writes, and nothing else
// the standard reader would also take ("inf", "nan", "infinity", ".5", "5.",
// hexadecimal digits after "0x" never appear in a machine form).
bool FormaMaquina(std::string_view t) {
  std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  std::size_t fim = Digitos(t, i);
  if (fim == i) return false;
  i = fim;
  if (i < t.size() && t[i] == '.') {
    fim = Digitos(t, ++i);
    if (fim == i) return false;
    i = fim;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    fim = Digitos(t, i);
    if (fim == i) return false;
    i = fim;
  }
  return i == t.size();
}

}  // namespace

std::optional<double> NumeroTexto::Ler(std::string_view texto) {
  if (!FormaMaquina(texto)) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  // A well-formed text can still fail here: "1e999" is out of range.
  if (r.ec != std::errc() || r.ptr != texto.data() + texto.size()) return std::nullopt;
  return v;
}

}  // namespace vx
