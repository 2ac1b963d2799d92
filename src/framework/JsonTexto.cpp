#include "framework/JsonTexto.h"

#include <cfloat>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/TFormatSettings.h"
#include "framework/TJsonData.h"
#include "framework/TextoHelper.h"

namespace vx {
namespace {

// Significant digits and decimal exponent of a double, from its scientific text.
struct Decimal {
  char digitos[24];
  int n = 0;
  int expoente = 0;
  bool negativo = false;
};

// Reads "[-]d[.ddd]e[+-]XX" as written by std::to_chars; trailing zeros dropped.
void LeCientifico(const char* p, const char* fim, Decimal& d) {
  d.n = 0;
  d.negativo = *p == '-';
  if (d.negativo) ++p;
  for (; p < fim && *p != 'e'; ++p)
    if (*p != '.') d.digitos[d.n++] = *p;
  int e = 0;
  (void)std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), fim, e);
  d.expoente = e;
  while (d.n > 1 && d.digitos[d.n - 1] == '0') --d.n;
}

// Significant digits of v rounded to `precisao` digits (printf's %.*e rounding).
void Arredonda(double v, int precisao, Decimal& d) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precisao - 1);
  LeCientifico(buf, r.ptr, d);
}

bool VoltaIgual(double v, int precisao) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precisao - 1);
  double lido = 0;
  const auto l = std::from_chars(buf, r.ptr, lido);
  return l.ec == std::errc() && l.ptr == r.ptr && lido == v;
}

// The general number format of FloatToStrGeral (with ".") for digits already rounded
// to `precisao` significant digits.
void EscreveGeral(std::string& out, const Decimal& d, int precisao) {
  if (d.negativo) out.push_back('-');
  const int exp = d.expoente;
  if (exp >= precisao || exp < -5) {
    out.push_back(d.digitos[0]);
    if (d.n > 1) {
      out.push_back('.');
      out.append(d.digitos + 1, static_cast<size_t>(d.n - 1));
    }
    out.push_back('E');
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, exp);
    out.append(buf, r.ptr);
  } else if (exp >= 0) {
    const int inteiros = exp + 1;
    if (d.n >= inteiros) {
      out.append(d.digitos, static_cast<size_t>(inteiros));
      if (d.n > inteiros) {
        out.push_back('.');
        out.append(d.digitos + inteiros, static_cast<size_t>(d.n - inteiros));
      }
    } else {
      out.append(d.digitos, static_cast<size_t>(d.n));
      out.append(static_cast<size_t>(inteiros - d.n), '0');
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exp - 1), '0');
    out.append(d.digitos, static_cast<size_t>(d.n));
  }
}

// A double of at most 15 significant digits that has at most 22 decimals, as
// digits n and decimals d (v == n / 10^d, n < 10^15): for a normal double no
// other text of 15 or fewer digits reads back as v, so this is its 15-digit
// rounding. The usual amounts, rates and weights are found here in a few steps.
bool DecimalCurto(double a, uint64_t& n, int& d) {
  static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!(a >= 1e-5 && a < 1e15)) return false;
  for (int k = 0; k < 23; ++k) {
    const double y = a * kPotencias[k];
    if (y >= 1e15) return false;
    // y is within a fraction of a unit of n when a has k decimals; n and 10^k are
    // exact, so the quotient is the double nearest to the decimal text.
    const double inteiro = std::nearbyint(y);
    if (inteiro / kPotencias[k] == a) {
      n = static_cast<uint64_t>(inteiro);
      d = k;
      return true;
    }
  }
  return false;
}

// n / 10^d in plain decimal notation, trailing zeros of the fraction dropped.
void EscreveDecimal(std::string& out, bool negativo, uint64_t n, int d) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  int tam = static_cast<int>(r.ptr - buf);
  if (negativo) out.push_back('-');
  if (d == 0) return void(out.append(buf, static_cast<size_t>(tam)));
  while (d > 0 && buf[tam - 1] == '0') --tam, --d;
  if (tam > d) {
    out.append(buf, static_cast<size_t>(tam - d));
    if (d > 0) {
      out.push_back('.');
      out.append(buf + tam - d, static_cast<size_t>(d));
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(d - tam), '0');
    out.append(buf, static_cast<size_t>(tam));
  }
}

// Position of the first byte from i on that a JSON string must escape (a control
// character, '"' or '\\'); t.size() when none. Eight bytes at a time.
size_t ProximoEscape(std::string_view t, size_t i) {
  constexpr uint64_t kUns = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
  constexpr uint64_t kAspas = 0x2222222222222222ULL, kBarras = 0x5C5C5C5C5C5C5C5CULL;
  constexpr uint64_t kEspacos = 0x2020202020202020ULL;
  const char* p = t.data();
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t a = w ^ kAspas, b = w ^ kBarras;
    // Bytes equal to '"' or '\\' (zero after the xor) and bytes below 32; the
    // lowest marked byte is exact.
    const uint64_t achados =
        ((a - kUns) & ~a & kAltos) | ((b - kUns) & ~b & kAltos) | ((w - kEspacos) & ~w & kAltos);
    if (achados != 0) {
      uint64_t bits = achados;
      if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
      return i + static_cast<size_t>(__builtin_ctzll(bits) >> 3);
    }
  }
  for (; i < t.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(p[i]);
    if (u < 32 || u == '"' || u == '\\') return i;
  }
  return i;
}

}  // namespace

void AppendNumeroJson(std::string& out, double v) {
  // JSON has no text for these; "NAN" would make the whole text unreadable.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0.0) {
    out.push_back('0');
    return;
  }
  // 15 digits is the text stored data and readers are used to; where it does not
  // read back as the same double (the largest double rounds above the range), the
  // shortest longer text that does: 17 digits always do.
  if (std::fabs(v) < DBL_MIN) {
    // Below the normal range the shortest text that reads back can be far from the
    // 15-digit rounding, so the digits are found the long way.
    for (int precisao = 15; precisao < 17; ++precisao)
      if (VoltaIgual(v, precisao)) {
        Decimal d;
        Arredonda(v, precisao, d);
        return EscreveGeral(out, d, precisao);
      }
    Decimal d;
    Arredonda(v, 17, d);
    return EscreveGeral(out, d, 17);
  }
  uint64_t digitos = 0;
  int decimais = 0;
  if (DecimalCurto(std::fabs(v), digitos, decimais)) return EscreveDecimal(out, v < 0, digitos, decimais);
  // For a normal double the grid of 15-digit decimals is several units in the last
  // place wide, so when the shortest text that reads back has at most 15 digits it
  // is the 15-digit rounding itself (its trailing zeros dropped).
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Decimal d;
  LeCientifico(buf, r.ptr, d);
  int precisao = 15;
  if (d.n > 15) {
    precisao = VoltaIgual(v, 16) ? 16 : 17;
    Arredonda(v, precisao, d);
  }
  EscreveGeral(out, d, precisao);
}

std::string NumeroJson(double v) {
  std::string s;
  AppendNumeroJson(s, v);
  return s;
}

void AppendStringToJson(std::string& out, std::string_view t) {
  static const char* hex = "0123456789ABCDEF";
  out.push_back('"');
  size_t limpo = 0;  // start of the run not yet copied
  for (size_t i = ProximoEscape(t, 0); i < t.size(); i = ProximoEscape(t, i + 1)) {
    const unsigned char u = static_cast<unsigned char>(t[i]);
    out.append(t.data() + limpo, i - limpo);
    limpo = i + 1;
    switch (u) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        out += "\\u00";
        out.push_back(hex[u >> 4]);
        out.push_back(hex[u & 15]);
    }
  }
  out.append(t.data() + limpo, t.size() - limpo);
  out.push_back('"');
}

std::string StringToJson(std::string_view AText) {
  std::string s;
  s.reserve(AText.size() + 2);
  AppendStringToJson(s, AText);
  return s;
}

void AppendInteiroJson(std::string& out, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendDataJson(std::string& out, double v) {
  out.push_back('"');
  AppendDateTimeText(out, v, true);
  out.push_back('"');
}

void AppendValueToJson(std::string& out, const TVariant& v) {
  if (const TJsonData* d = v.Documento()) {
    out += d->ToJson();
  } else if (v.IsNull()) {
    out += "null";
  } else if (auto* dt = v.GetIf<TDateTime>()) {
    if (dt->value == 0) out += "null";
    else AppendDataJson(out, dt->value);
  } else if (auto* b = v.GetIf<bool>()) {
    out += *b ? "true" : "false";
  } else if (auto* i = v.GetIf<int32_t>()) {
    AppendInteiroJson(out, *i);
  } else if (auto* l = v.GetIf<int64_t>()) {
    AppendInteiroJson(out, *l);
  } else if (auto* f = v.GetIf<double>()) {
    AppendNumeroJson(out, *f);
  } else if (auto* c = v.GetIf<Currency>()) {
    AppendNumeroJson(out, c->ToDouble());
  } else if (auto* s = v.AsString()) {
    AppendStringToJson(out, *s);
  }
}

std::string ValueToJson(const TVariant& AValue) {
  std::string s;
  AppendValueToJson(s, AValue);
  return s;
}

}  // namespace vx
