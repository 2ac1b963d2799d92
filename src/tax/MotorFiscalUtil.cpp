#include "tax/MotorFiscalUtil.h"

#include <cmath>
#include <limits>

#include "tax/EMotorFiscal.h"

namespace tax {

int64_t DividirArredondandoPar(__int128 a, __int128 b, int64_t d) {
  const __int128 num = a * b;
  __int128 q = num / d;  // truncated toward zero
  const __int128 r = num % d;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice > d || (twice == d && (q & 1) != 0)) q += num < 0 ? -1 : 1;
  // Narrowing a quotient past the 64-bit range would wrap it into a wrong amount.
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
    throw EMotorFiscal("value out of the Currency range in a tax computation");
  return static_cast<int64_t>(q);
}

Currency ProdutoMoeda(Currency a, Currency b) {
  return Currency::FromRaw(DividirArredondandoPar(a.Raw(), b.Raw(), Currency::kScale));
}

Currency ConverterRaw(double raw) {
  if (!(raw > -9.2233720368547758e18 && raw < 9.2233720368547758e18))
    throw EMotorFiscal("value out of the Currency range in a tax computation");
  // Explicit ties-to-even, independent of the floating-point rounding mode.
  double f = std::floor(raw);
  const double frac = raw - f;  // exact: f and raw share the exponent range
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
  return Currency::FromRaw(static_cast<int64_t>(f));
}

Currency FatorCasas(int n) {
  Currency f = Currency::FromInt(1);
  for (int i = 0; i < n; ++i) f = ConverterRaw(static_cast<double>(f.Raw()) * 10.0);
  return f;
}

Currency Arredondar(Currency v, int n) {
  if (n > 4) n = 4;
  const Currency f = FatorCasas(n);
  const Currency p = ProdutoMoeda(v, f);  // v * 10^n, exact
  int64_t k = 0;
  if (v.Raw() >= 0 ? __builtin_add_overflow(p.Raw(), int64_t{5000}, &k)
                   : __builtin_sub_overflow(p.Raw(), int64_t{5000}, &k))
    throw EMotorFiscal("value out of the Currency range in a tax computation");
  const int64_t whole = static_cast<int64_t>(std::trunc(static_cast<double>(k) / 10000.0));
  return Currency::FromRaw(DividirArredondandoPar(whole, 100000000, f.Raw()));
}

Currency Arredondar4(Currency v) { return v; }

Currency AplicarAliquota(Currency b, Currency p) {
  if (b.Raw() == 0 || p.Raw() == 0) return Currency{};
  return ParcelaPercentual(b, p);
}

Currency ParcelaPercentual(Currency x, Currency p) {
  const Currency prod = ProdutoMoeda(x, p);
  const Currency y = ConverterRaw(static_cast<double>(prod.Raw()) / 100.0);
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
