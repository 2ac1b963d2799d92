#include "tax/MotorFiscalUtil.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "tax/EMotorFiscal.h"

namespace tax {

namespace {

[[noreturn]] void ForaDaFaixa() { throw EMotorFiscal("value out of the Currency range in a tax computation"); }

// q = num / d truncated and r its remainder, then the tie-to-even step.
inline int64_t ArredondaQuociente(int64_t q, int64_t r, bool negativo, int64_t d) {
  const uint64_t dobro = (r < 0 ? 0 - static_cast<uint64_t>(r) : static_cast<uint64_t>(r)) * 2;
  if (dobro > static_cast<uint64_t>(d) || (dobro == static_cast<uint64_t>(d) && (q & 1) != 0)) q += negativo ? -1 : 1;
  return q;
}

}  // namespace

int64_t DividirArredondandoPar(__int128 a, __int128 b, int64_t d) {
  // Most products of amounts and rates fit 64 bits: divided there, the 128-bit
  // division (a library call) is left for the rest. A product that fits gives a
  // quotient that fits, and the tie step cannot leave the range for d >= 2.
  int64_t produto = 0;
  if (a >= INT64_MIN && a <= INT64_MAX && b >= INT64_MIN && b <= INT64_MAX && d >= 2 &&
      !__builtin_mul_overflow(static_cast<int64_t>(a), static_cast<int64_t>(b), &produto)) {
    return ArredondaQuociente(produto / d, produto % d, produto < 0, d);
  }
  const __int128 num = a * b;
  __int128 q = num / d;  // truncated toward zero
  const __int128 r = num % d;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice > d || (twice == d && (q & 1) != 0)) q += num < 0 ? -1 : 1;
  // Narrowing a quotient past the 64-bit range would wrap it into a wrong amount.
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min()) ForaDaFaixa();
  return static_cast<int64_t>(q);
}

Currency ProdutoMoeda(Currency a, Currency b) {
  // The usual case, a product that fits 64 bits, with the divisor known here so
  // that the division becomes a multiplication.
  int64_t produto = 0;
  if (!__builtin_mul_overflow(a.Raw(), b.Raw(), &produto))
    return Currency::FromRaw(ArredondaQuociente(produto / Currency::kScale, produto % Currency::kScale, produto < 0,
                                                Currency::kScale));
  return Currency::FromRaw(DividirArredondandoPar(a.Raw(), b.Raw(), Currency::kScale));
}

Currency ConverterRaw(double raw) {
  if (!(raw > -9.2233720368547758e18 && raw < 9.2233720368547758e18)) ForaDaFaixa();
  // Explicit ties-to-even, independent of the floating-point rounding mode. From
  // 2^52 up every double is a whole number already.
  if (!(std::fabs(raw) < 4503599627370496.0)) return Currency::FromRaw(static_cast<int64_t>(raw));
  int64_t f = static_cast<int64_t>(raw);  // toward zero: one below the floor for negatives
  if (static_cast<double>(f) > raw) --f;
  const double frac = raw - static_cast<double>(f);  // exact: f and raw share the exponent range
  if (frac > 0.5 || (frac == 0.5 && (f & 1) != 0)) ++f;
  return Currency::FromRaw(f);
}

namespace {
// 10^n in raw units for n = 0..4, and 10^n itself.
constexpr int64_t kFatores[] = {10000, 100000, 1000000, 10000000, 100000000};
constexpr int64_t kPotencias[] = {1, 10, 100, 1000, 10000};

// Whole numbers up to 2^53 are doubles exactly, and a quotient of one by 100 or
// by 10000 taken through a double lands within less than the gap to the next
// whole or half unit of the exact quotient: for them the steps below divide in
// integers and get the same result as the double steps.
constexpr int64_t kExatoEmDouble = int64_t{1} << 53;
bool ExatoEmDouble(int64_t v) { return v >= -kExatoEmDouble && v <= kExatoEmDouble; }
}  // namespace

Currency FatorCasas(int n) {
  if (n <= 4) return Currency::FromRaw(kFatores[n < 0 ? 0 : n]);
  Currency f = Currency::FromRaw(kFatores[4]);
  for (int i = 4; i < n; ++i) f = ConverterRaw(static_cast<double>(f.Raw()) * 10.0);
  return f;
}

Currency Arredondar(Currency v, int n) {
  if (n > 4) n = 4;
  if (n < 0) n = 0;  // a factor of 1, as for 0 places
  // v * 10^n (exact) moved half a unit away from zero, cut toward zero through a
  // double (as it always was), then scaled back by 10^(4-n): a product of whole
  // numbers, so no rounding happens on the way back.
  int64_t p = 0, k = 0, r = 0;
  if (__builtin_mul_overflow(v.Raw(), kPotencias[n], &p)) ForaDaFaixa();
  if (v.Raw() >= 0 ? __builtin_add_overflow(p, int64_t{5000}, &k) : __builtin_sub_overflow(p, int64_t{5000}, &k))
    ForaDaFaixa();
  const int64_t whole = ExatoEmDouble(k) ? k / 10000 : static_cast<int64_t>(static_cast<double>(k) / 10000.0);
  if (__builtin_mul_overflow(whole, kPotencias[4 - n], &r)) ForaDaFaixa();
  return Currency::FromRaw(r);
}

Currency Arredondar4(Currency v) { return v; }

Currency AplicarAliquota(Currency b, Currency p) {
  if (b.Raw() == 0 || p.Raw() == 0) return Currency{};
  return ParcelaPercentual(b, p);
}

Currency ParcelaPercentual(Currency x, Currency p) {
  const Currency prod = ProdutoMoeda(x, p);
  const int64_t r = prod.Raw();
  const Currency y = ExatoEmDouble(r) ? Currency::FromRaw(ArredondaQuociente(r / 100, r % 100, r < 0, 100))
                                      : ConverterRaw(static_cast<double>(r) / 100.0);
  return Arredondar(y, 2);
}

namespace {
// raw(x) * (10000 - raw(p)/100) / 10000 in double, in this order.
double Reduzido(Currency x, Currency p) {
  const double fator = 10000.0 - static_cast<double>(p.Raw()) / 100.0;
  const double prod = static_cast<double>(x.Raw()) * fator;
  return prod / 10000.0;
}
}  // namespace

Currency ReduzirBase(Currency x, Currency p) { return Arredondar(ConverterRaw(Reduzido(x, p)), 2); }

Currency ReduzirAliquota(Currency x, Currency p) { return Arredondar4(ConverterRaw(Reduzido(x, p))); }

Currency QuantidadeVezesUnitario(Currency q, Currency a) { return Arredondar(ProdutoMoeda(q, a), 2); }

Currency AplicarMargem(Currency x, Currency m) {
  const double fator = static_cast<double>(m.Raw()) / 100.0 + 10000.0;
  const double prod = static_cast<double>(x.Raw()) * fator;
  return Arredondar(ConverterRaw(prod / 10000.0), 2);
}

std::string Aparar(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace tax
