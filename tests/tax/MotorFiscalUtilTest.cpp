#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "ProvedorRegrasMemoria.h"
#include "tax/EMotorFiscal.h"
#include "tax/MotorFiscalUtil.h"
#include "tax/TCalculoICMSBase.h"

namespace tax {
namespace {

using teste::C;

TEST(MotorFiscalUtil, ProdutoMoedaRoundsTiesToEvenOnBothSigns) {
  struct Caso {
    const char* a;
    const char* b;
    const char* esperado;
  };
  const Caso casos[] = {
      {"0.0001", "0.5", "0"},       // exact 0.00005: tie, even unit 0
      {"0.0003", "0.5", "0.0002"},  // exact 0.00015: tie, even unit 2
      {"0.0005", "0.5", "0.0002"},  // 0.00025 -> 2
      {"0.0007", "0.5", "0.0004"},  // 0.00035 -> 4
      {"-0.0001", "0.5", "0"},
      {"-0.0003", "0.5", "-0.0002"},
      {"0.0003", "0.3333", "0.0001"},  // 0.00009999 -> 1
      {"1.5", "1.5", "2.25"},
      {"1000.1234", "18", "18002.2212"},
      // raw product 9e12 * 9e6 overflows 64 bits; the quotient fits.
      {"900000000", "900", "810000000000"},
      {"-900000000", "900", "-810000000000"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ProdutoMoeda(C(c.a), C(c.b)), C(c.esperado)) << c.a << " * " << c.b;
}

TEST(MotorFiscalUtil, DividirArredondandoParWithOtherDivisors) {
  EXPECT_EQ(DividirArredondandoPar(5, 1, 10), 0);   // 0.5 -> 0
  EXPECT_EQ(DividirArredondandoPar(15, 1, 10), 2);  // 1.5 -> 2
  EXPECT_EQ(DividirArredondandoPar(25, 1, 10), 2);  // 2.5 -> 2
  EXPECT_EQ(DividirArredondandoPar(-25, 1, 10), -2);
  EXPECT_EQ(DividirArredondandoPar(-26, 1, 10), -3);
  EXPECT_EQ(DividirArredondandoPar(51, 100000000, 1000000), 5100);
}

TEST(MotorFiscalUtil, DividirArredondandoParBothSidesOfA64BitProduct) {
  // Products that fit 64 bits and products that do not are divided apart; both
  // round the same way, ties to the even neighbour on either sign.
  struct Caso {
    __int128 a, b;
    int64_t d, esperado;
  };
  const __int128 maxI64 = INT64_MAX, minI64 = INT64_MIN;
  const Caso casos[] = {
      {1000000000000000001, 5, 10, 500000000000000000},    // fits: .5 -> even
      {1000000000000000003, 5, 10, 500000000000000002},    // fits: 1.5 -> 2
      {-1000000000000000003, 5, 10, -500000000000000002},
      {3000000000000000001, 5, 10, 1500000000000000000},   // 128 bits: .5 -> even
      {3000000000000000003, 5, 10, 1500000000000000002},
      {-3000000000000000003, 5, 10, -1500000000000000002},
      {maxI64, 1, 2, 4611686018427387904},                  // (2^63 - 1) / 2: .5 -> even
      {minI64, 1, 2, -4611686018427387904},
      {minI64, -1, 4, 2305843009213693952},                 // -2^63 * -1 only fits 128 bits
      {maxI64 + 1, 1, 4, 2305843009213693952},              // an argument past 64 bits
      {7, 3, 1, 21},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(DividirArredondandoPar(c.a, c.b, c.d), c.esperado)
        << static_cast<long long>(c.a) << " * " << static_cast<long long>(c.b) << " / " << c.d;
}

TEST(MotorFiscalUtil, ConverterRawTakesRawUnitsAndRoundsTiesToEven) {
  struct Caso {
    double x;
    int64_t raw;
  };
  const Caso casos[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},      {-0.5, 0},      {-1.5, -2},
                        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {5049.5, 5050}, {5048.5, 5048}};
  for (const Caso& c : casos) EXPECT_EQ(ConverterRaw(c.x).Raw(), c.raw) << c.x;
  // The argument is already in units of 1/10000, unlike Currency::FromDouble.
  EXPECT_EQ(ConverterRaw(12345.0).Raw(), 12345);
  EXPECT_THROW((void)ConverterRaw(std::numeric_limits<double>::quiet_NaN()), EMotorFiscal);
  EXPECT_THROW((void)ConverterRaw(std::numeric_limits<double>::infinity()), EMotorFiscal);
  EXPECT_THROW((void)ConverterRaw(1e19), EMotorFiscal);
  // Around 2^52, where doubles stop having fractions, and for small negatives.
  const Caso bordas[] = {{4503599627370495.5, 4503599627370496},   {-4503599627370495.5, -4503599627370496},
                         {4503599627370494.5, 4503599627370494},   {-4503599627370494.5, -4503599627370494},
                         {4503599627370497.0, 4503599627370497},   {-4503599627370497.0, -4503599627370497},
                         {9.2233720368547748e18, 9223372036854774784}, {-0.25, 0}, {-0.75, -1}, {-1e-300, 0}};
  for (const Caso& c : bordas) EXPECT_EQ(ConverterRaw(c.x).Raw(), c.raw) << c.x;
}

TEST(MotorFiscalUtil, FatorCasas) {
  EXPECT_EQ(FatorCasas(-1), C("1"));
  EXPECT_EQ(FatorCasas(0), C("1"));
  EXPECT_EQ(FatorCasas(2), C("100"));
  EXPECT_EQ(FatorCasas(4), C("10000"));
  EXPECT_EQ(FatorCasas(6), C("1000000"));
  EXPECT_THROW((void)FatorCasas(15), EMotorFiscal);  // 10^15 is past the Currency range
}

TEST(MotorFiscalUtil, ArredondarIsHalfAwayFromZero) {
  struct Caso {
    const char* v;
    int n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"2.345", 2, "2.35"},
      {"-2.345", 2, "-2.35"},
      {"2.3449", 2, "2.34"},
      {"-2.3449", 2, "-2.34"},
      {"0.005", 2, "0.01"},
      {"-0.005", 2, "-0.01"},
      {"0.0049", 2, "0"},
      {"2.5", 0, "3"},
      {"-2.5", 0, "-3"},
      {"1.2345", 3, "1.235"},
      {"1.2345", 4, "1.2345"},
      {"0", 2, "0"},
      {"999999999.995", 2, "1000000000"},
      {"2.5", -1, "3"},  // no places below 0
      {"1.2345", 9, "1.2345"},  // nor past the four a Currency holds
  };
  for (const Caso& c : casos) EXPECT_EQ(Arredondar(C(c.v), c.n), C(c.esperado)) << c.v << " to " << c.n;
  EXPECT_EQ(Arredondar4(C("1.2345")), C("1.2345"));
  EXPECT_EQ(Arredondar4(C("-0.0001")), C("-0.0001"));
}

TEST(MotorFiscalUtil, ResultsPastTheCurrencyRangeRaiseInsteadOfWrapping) {
  const Currency maior = Currency::FromRaw(std::numeric_limits<int64_t>::max());
  const Currency menor = Currency::FromRaw(std::numeric_limits<int64_t>::min());
  struct Caso {
    const char* oque;
    std::function<Currency()> f;
  };
  const Caso casos[] = {
      {"product past the range", [] { return ProdutoMoeda(C("100000000000000"), C("18")); }},
      {"negative product past the range", [] { return ProdutoMoeda(C("-100000000000000"), C("18")); }},
      {"quotient past the range", [] { return Currency::FromRaw(DividirArredondandoPar(INT64_MAX, 2, 1)); }},
      {"scaling for two places", [] { return Arredondar(C("10000000000000"), 2); }},
      {"largest value, half added", [=] { return Arredondar(maior, 0); }},
      {"smallest value, half taken", [=] { return Arredondar(menor, 0); }},
      {"share of a huge base", [] { return ParcelaPercentual(C("100000000000000"), C("18")); }},
      // 9.9e12 is a Currency value, but not once scaled for rounding to two places.
      {"reduced huge base", [] { return ReduzirBase(C("10000000000000"), C("1")); }},
  };
  for (const Caso& c : casos) {
    try {
      const Currency r = c.f();
      ADD_FAILURE() << c.oque << ": gave " << r.ToString();
    } catch (const EMotorFiscal&) {
    }
  }
  // Up to the edge the arithmetic stays exact.
  EXPECT_EQ(Arredondar(C("92233720368.545"), 2), C("92233720368.55"));
  EXPECT_EQ(ProdutoMoeda(C("50000000000000"), C("18")), C("900000000000000"));
  EXPECT_EQ(ReduzirBase(C("10000000000000"), C("33.33")), C("6667000000000"));
}

TEST(MotorFiscalUtil, AplicarAliquota) {
  struct Caso {
    const char* b;
    const char* p;
    const char* esperado;
  };
  const Caso casos[] = {
      {"100", "18", "18"},
      {"33.33", "7", "2.33"},  // 2.3331
      {"0.05", "10", "0.01"},  // 0.005 goes away from zero
      {"-0.05", "10", "-0.01"},
      // 0.504950 goes first to 0.5050 (four places, half-even), then to 0.51;
      // rounding the exact product once to two places would give 0.50.
      {"100.99", "0.5", "0.51"},
      {"0", "18", "0"},
      {"100", "0", "0"},
      {"666.7", "18", "120.01"},  // 120.006
  };
  for (const Caso& c : casos) EXPECT_EQ(AplicarAliquota(C(c.b), C(c.p)), C(c.esperado)) << c.b << " @ " << c.p;
}

TEST(MotorFiscalUtil, Patterns) {
  EXPECT_EQ(ParcelaPercentual(C("180"), C("33.33")), C("59.99"));
  EXPECT_EQ(ParcelaPercentual(C("73.17"), C("40")), C("29.27"));
  EXPECT_EQ(ParcelaPercentual(C("0"), C("40")), C("0"));
  EXPECT_EQ(ReduzirBase(C("1000"), C("33.33")), C("666.7"));
  EXPECT_EQ(ReduzirBase(C("10.01"), C("50")), C("5.01"));  // 5.005: half-cent goes up
  EXPECT_EQ(ReduzirBase(C("1000.1234"), C("0")), C("1000.12"));
  EXPECT_EQ(ReduzirAliquota(C("18"), C("60")), C("7.2"));
  EXPECT_EQ(ReduzirAliquota(C("0.9"), C("40")), C("0.54"));
  EXPECT_EQ(QuantidadeVezesUnitario(C("3"), C("1.2345")), C("3.7"));
  EXPECT_EQ(QuantidadeVezesUnitario(C("100"), C("0.1234")), C("12.34"));
  EXPECT_EQ(AplicarMargem(C("1000"), C("40")), C("1400"));
  EXPECT_EQ(AplicarMargem(C("1000"), C("50.2439")), C("1502.44"));
}

// Each of these values lies on an exact tie at the fourth decimal. The double
// steps in their fixed order land on the even unit; the same formula evaluated
// in another algebraically equal order (factor first, or the division by 10000
// before the product) lands one unit off. A reordering or a fused multiply-add
// slipped into the library fails here.
TEST(MotorFiscalUtil, DoubleStepsKeepTheirOrder) {
  struct Caso {
    const char* x;
    const char* p;
    const char* esperado;
  };
  const Caso reducoes[] = {
      {"17.2", "81.3125", "3.2142"},   // 3.21425
      {"150", "31.3471", "102.9794"},  // 102.97935
      {"20.3574", "75", "5.0894"},     // 5.08935
      {"36.075", "67.4", "11.7604"},   // 11.76045
  };
  for (const Caso& c : reducoes)
    EXPECT_EQ(ReduzirAliquota(C(c.x), C(c.p)), C(c.esperado)) << c.x << " - " << c.p << "%";

  // Interstate margin adjustment, exact ties at the fourth decimal; evaluating it
  // on percentages instead of raw units gives the odd neighbour.
  struct Mva {
    const char* mva;
    const char* inter;
    const char* st;
    const char* esperado;
  };
  const Mva margens[] = {
      {"183.73", "7", "18.4", "223.3688"},  // 223.36875
      {"75.34", "7", "0.8", "64.3812"},     // 64.38125
      {"40", "12", "18", "50.2439"},
  };
  for (const Mva& m : margens) {
    TItemFiscal item;
    item.ST.PMVA = C(m.mva);
    item.ICMS.PICMSInterestadual = C(m.inter);
    item.ST.PICMSST = C(m.st);
    EXPECT_EQ(TCalculoICMSBase::MVAAjustada(item), C(m.esperado)) << m.mva;
  }
}

TEST(MotorFiscalUtil, MVAAjustadaKeepsTheMarginWhenNoAdjustmentApplies) {
  struct Caso {
    const char* mva;
    const char* inter;
    const char* st;
    const char* icms;
  };
  const Caso casos[] = {
      {"40", "0", "18", "0"},    // no interstate rate
      {"0", "12", "18", "0"},    // no margin
      {"40", "12", "0", "0"},    // no rate at all
      {"40", "12", "100", "0"},  // rate of 100%: no division by zero
      {"40", "12", "0", "100"},  // own rate taken as ST rate, 100%
  };
  for (const Caso& c : casos) {
    TItemFiscal item;
    item.ST.PMVA = C(c.mva);
    item.ICMS.PICMSInterestadual = C(c.inter);
    item.ST.PICMSST = C(c.st);
    item.ICMS.PICMS = C(c.icms);
    EXPECT_EQ(TCalculoICMSBase::MVAAjustada(item), C(c.mva)) << c.mva << "/" << c.inter << "/" << c.st;
  }
}

TEST(MotorFiscalUtil, Aparar) {
  EXPECT_EQ(Aparar("  00 \t"), "00");
  EXPECT_EQ(Aparar(""), "");
  EXPECT_EQ(Aparar("   "), "");
  EXPECT_EQ(Aparar("1 0"), "1 0");
}

// The rounding steps as the double arithmetic spells them out, for values of
// every size: the library divides in integers where that gives the same result.
TEST(MotorFiscalUtil, RoundingStepsAgreeWithTheirDoubleFormulasAtEverySize) {
  auto arredondarPorDouble = [](Currency v, int n) -> std::optional<int64_t> {
    __int128 p = static_cast<__int128>(v.Raw());
    for (int i = 0; i < n; ++i) p *= 10;
    const __int128 k = v.Raw() >= 0 ? p + 5000 : p - 5000;
    if (k > INT64_MAX || k < INT64_MIN) return std::nullopt;
    const __int128 whole = static_cast<int64_t>(std::trunc(static_cast<double>(static_cast<int64_t>(k)) / 10000.0));
    __int128 r = whole;
    for (int i = n; i < 4; ++i) r *= 10;
    if (r > INT64_MAX || r < INT64_MIN) return std::nullopt;
    return static_cast<int64_t>(r);
  };
  auto resultado = [](const std::function<Currency()>& f) -> std::optional<int64_t> {
    try {
      return f().Raw();
    } catch (const EMotorFiscal&) {
      return std::nullopt;
    }
  };
  std::mt19937_64 gerador(31);
  std::vector<int64_t> brutos;
  for (int bits = 1; bits < 63; ++bits) {
    for (int i = 0; i < 300; ++i) {
      const int64_t v = static_cast<int64_t>(gerador() >> (64 - bits));
      brutos.push_back((gerador() & 1) ? -v : v);
    }
  }
  for (int64_t perto : {int64_t{1} << 53, (int64_t{1} << 53) * 100, (int64_t{1} << 53) / 100})
    for (int64_t d = -6000; d <= 6000; d += 7) brutos.push_back(perto + d), brutos.push_back(-perto - d);
  int falhas = 0;
  for (size_t i = 0; i < brutos.size(); ++i) {
    const Currency v = Currency::FromRaw(brutos[i]);
    const int n = static_cast<int>(i % 5);
    const auto obtido = resultado([&] { return Arredondar(v, n); });
    if (obtido != arredondarPorDouble(v, n) && ++falhas <= 10) ADD_FAILURE() << "Arredondar " << brutos[i] << ", " << n;
    // A share: the product (exact, to the even unit) divided by 100 through a double.
    const Currency taxa = Currency::FromRaw(static_cast<int64_t>(gerador() % 1000000));
    const auto parcela = resultado([&] { return ParcelaPercentual(v, taxa); });
    const auto porDouble = resultado([&] {
      const Currency prod = ProdutoMoeda(v, taxa);
      const Currency y = ConverterRaw(static_cast<double>(prod.Raw()) / 100.0);
      const auto a = arredondarPorDouble(y, 2);
      if (!a) throw EMotorFiscal("out of range");
      return Currency::FromRaw(*a);
    });
    if (parcela != porDouble && ++falhas <= 10) ADD_FAILURE() << "ParcelaPercentual " << brutos[i] << " @ " << taxa.Raw();
  }
  EXPECT_EQ(falhas, 0);
}

}  // namespace
}  // namespace tax
