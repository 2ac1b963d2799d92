/*
 * Converts the one value held in the variant to whatever type a caller asks for. AsInteger builds
 * on AsInt64, while AsCurrency, AsBoolean and AsDateTime fall back on AsDouble for alternatives
 * they do not treat themselves. An empty value converts to zero, false or empty text, and a
 * conversion that fails raises EConvertError.
 */
#include "dfe/xml/TValorCampo.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "dfe/util/Datas.h"
#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"

namespace dfe {

namespace {

// Joins several lambdas into one overload set for std::visit. No visitor here has a catch-all, so
// an alternative that no lambda accepts stops compilation.
template <class... F>
struct Visitante : F... {
  using F::operator()...;
};
template <class... F>
Visitante(F...) -> Visitante<F...>;

// Blank text is 0. The whole text must be used up, so "12a" and "12,5" raise, as does a number too
// large for 64 bits.
std::int64_t InteiroDeTexto(const std::string& s) {
  const std::string t = utf8::Aparar(s);
  if (t.empty()) return 0;
  std::int64_t v = 0;
  // std::from_chars does not accept a leading plus sign, so it is stepped over.
  const char* ini = t.data() + (t[0] == '+' ? 1 : 0);
  auto [fim, ec] = std::from_chars(ini, t.data() + t.size(), v);
  if (ec != std::errc() || fim != t.data() + t.size())
    throw EConvertError("'" + t + "' não é um valor inteiro válido");
  return v;
}

std::int64_t InteiroDeReal(double d) {
  // The limits lie just inside the 64-bit range, because llround has no defined result beyond it.
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) throw EConvertError("Valor fora da faixa de inteiros");
  return std::llround(d);
}

}  // namespace

std::string TValorCampo::AsString() const {
  return std::visit(Visitante{[](std::monostate) { return std::string(); },
                              [](const std::string& s) { return s; },
                              [](std::int32_t i) { return std::to_string(i); },
                              [](std::int64_t i) { return std::to_string(i); },
                              [](double d) { return NumeroParaTexto(d, '.', ""); },
                              [](vx::Currency c) { return c.ToString(); },
                              [](vx::TDateTime t) { return t.ToIso(); },
                              [](bool b) { return std::string(b ? "True" : "False"); }},
                    v_);
}

// True counts as -1, as in AsDouble. A date-time gives its day count rounded, so 1.5 becomes 2.
std::int64_t TValorCampo::AsInt64() const {
  return std::visit(Visitante{[](std::monostate) -> std::int64_t { return 0; },
                              [](const std::string& s) { return InteiroDeTexto(s); },
                              [](std::int32_t i) -> std::int64_t { return i; },
                              [](std::int64_t i) { return i; },
                              [](double d) { return InteiroDeReal(d); },
                              [](vx::Currency c) { return InteiroDeReal(c.ToDouble()); },
                              [](vx::TDateTime t) { return InteiroDeReal(t.value); },
                              [](bool b) -> std::int64_t { return b ? -1 : 0; }},
                    v_);
}

std::int32_t TValorCampo::AsInteger() const {
  // Converting at 64 bits first lets a value such as 3000000000 be refused here instead of being
  // cut to 32 bits.
  const std::int64_t v = AsInt64();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw EConvertError("Valor fora da faixa de inteiros de 32 bits: " + std::to_string(v));
  return static_cast<std::int32_t>(v);
}

double TValorCampo::AsDouble() const {
  return std::visit(Visitante{[](std::monostate) { return 0.0; },
                              [](const std::string& s) { return TextoParaNumero(s); },
                              [](std::int32_t i) { return static_cast<double>(i); },
                              [](std::int64_t i) { return static_cast<double>(i); },
                              [](double d) { return d; },
                              [](vx::Currency c) { return c.ToDouble(); },
                              [](vx::TDateTime t) { return t.value; },
                              [](bool b) { return b ? -1.0 : 0.0; }},
                    v_);
}

vx::Currency TValorCampo::AsCurrency() const {
  // Money is returned directly, without a detour through double.
  if (const auto* c = std::get_if<vx::Currency>(&v_)) return *c;
  try {
    return vx::Currency::FromDouble(AsDouble());
  } catch (const std::out_of_range& e) {
    // The range error is turned into EConvertError, the type callers expect from conversions.
    throw EConvertError(e.what());
  }
}

// Texts are not read as numbers here: "1" raises, while blank text is false.
bool TValorCampo::AsBoolean() const {
  if (const auto* s = std::get_if<std::string>(&v_)) {
    std::string t = utf8::Aparar(*s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of accented letters can be.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return true;
    if (t == "false" || t.empty()) return false;
    throw EConvertError("'" + *s + "' não é um valor lógico válido");
  }
  if (const auto* b = std::get_if<bool>(&v_)) return *b;
  return AsDouble() != 0.0;
}

vx::TDateTime TValorCampo::AsDateTime() const {
  if (const auto* t = std::get_if<vx::TDateTime>(&v_)) return *t;
  if (const auto* s = std::get_if<std::string>(&v_)) return TextoParaDataMesAno(*s, "YYYY/MM/DD");
  // Other values are taken as day counts, so an empty value gives day 0.
  return vx::TDateTime(AsDouble());
}

}  // namespace dfe
