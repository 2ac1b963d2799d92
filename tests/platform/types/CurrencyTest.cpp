/*
 * Pins down vx::Currency as a fixed-point amount: an int64 count of ten-thousandths, so 12.34 is
 * held as 123400. Raw values are compared directly, which keeps display rounding out of those
 * checks. Results that do not fit must raise an exception rather than wrap: out_of_range from
 * numbers and arithmetic, invalid_argument from text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/types/Currency.h"

using vx::Currency;

TEST(Currency, FromDoubleRoundsHalfToEven) {
  // 0.00125 is 12.5 ten-thousandths and goes to the even 12, while 0.00135, at 13.5, goes to 14;
  // 1.23456 is no tie and goes to 12346.
  struct Case { double in; int64_t raw; } cases[] = {
      {12.34, 123400}, {0.00125, 12}, {0.00135, 14}, {-0.00125, -12},
      {1.23456, 12346}, {-7.5, -75000}, {0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.in).Raw(), c.raw) << c.in;
}

TEST(Currency, FromDoubleRejectsNanAndOverflow) {
  EXPECT_THROW(Currency::FromDouble(std::nan("")), std::out_of_range);
  EXPECT_THROW(Currency::FromDouble(1e20), std::out_of_range);
}

TEST(Currency, ParseAndPrint) {
  // Parse takes a comma or a point as the decimal mark; ToString writes a point and drops trailing
  // zeros. ToFixed rounds 0.0050 to 0.01, where half to even would give 0.00, and a value that
  // rounds to zero loses its minus sign.
  struct Case { const char* in; int64_t raw; const char* text; const char* fixed2; } cases[] = {
      {"12.34", 123400, "12.34", "12.34"},
      {"-0,5", -5000, "-0.5", "-0.50"},
      {"100", 1000000, "100", "100.00"},
      {"0.0050", 50, "0.005", "0.01"},
      {"-0.0049", -49, "-0.0049", "0.00"},
  };
  for (const auto& c : cases) {
    Currency v = Currency::Parse(c.in);
    EXPECT_EQ(v.Raw(), c.raw) << c.in;
    EXPECT_EQ(v.ToString(), c.text) << c.in;
    EXPECT_EQ(v.ToFixed(2), c.fixed2) << c.in;
  }
}

TEST(Currency, ParseRejectsGarbage) {
  // "1,23456" has a fifth decimal and is refused, unlike the same digits in FromDouble, which are
  // rounded.
  for (const char* bad : {"", "-", "1.2.3", "1,23456", "12a", "1 000"})
    EXPECT_THROW(Currency::Parse(bad), std::invalid_argument) << bad;
}

TEST(Currency, TextJustPastTheRangeIsRefusedNotWrapped) {
  struct Case { const char* in; int64_t raw; } inside[] = {
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
      {"922337203685477", 9223372036854770000},
      {"-922337203685477", -9223372036854770000},
  };
  for (const auto& c : inside) EXPECT_EQ(Currency::Parse(c.in).Raw(), c.raw) << c.in;
  // 922337203685478 would need the raw value 9223372036854780000, which is 4193 above INT64_MAX.
  // 999999999999999 has fifteen digits like the largest whole amount, so counting digits cannot
  // decide the range.
  for (const char* past : {"922337203685478", "-922337203685478", "922337203685477.5808", "-922337203685477.5809",
                           "999999999999999", "99999999999999999999", "00000000000000000000922337203685478"})
    EXPECT_THROW(Currency::Parse(past), std::invalid_argument) << past;
  // Leading zeros are no overflow.
  EXPECT_EQ(Currency::Parse("0000000000000000000012.5").Raw(), 125000);
}

TEST(Currency, WholeUnitsPastTheRangeAreRefusedNotWrapped) {
  EXPECT_EQ(Currency::FromInt(922337203685477).Raw(), 9223372036854770000);
  EXPECT_EQ(Currency::FromInt(-922337203685477).Raw(), -9223372036854770000);
  // INT64_MAX and INT64_MIN would overflow when scaled by 10000, so the range cannot be judged
  // from a plain 64-bit product.
  for (int64_t past : {int64_t{922337203685478}, int64_t{-922337203685478}, INT64_MAX, INT64_MIN})
    EXPECT_THROW((void)Currency::FromInt(past), std::out_of_range) << past;
}

TEST(Currency, ArithmeticAtTheLimitsIsExactOrRefused) {
  const Currency max = Currency::FromRaw(INT64_MAX), min = Currency::FromRaw(INT64_MIN);
  const Currency unit = Currency::FromRaw(1), one = Currency::FromInt(1), two = Currency::FromInt(2);
  enum class Op { Soma, Diferenca, Produto };
  // In max * 1 the raw product is INT64_MAX * 10000, beyond 64 bits, yet the answer after dividing
  // by 10000 fits and must be exact. 12.34 * 1.5 is 123400 * 15000 / 10000 = 185100.
  struct Case {
    const char* nome;
    Op op;
    Currency a, b;
    int64_t raw;  // the result, when it fits
    bool cabe;
  } cases[] = {
      {"max + 0", Op::Soma, max, Currency{}, INT64_MAX, true},
      {"max - unit + unit", Op::Soma, Currency::FromRaw(INT64_MAX - 1), unit, INT64_MAX, true},
      {"max + unit", Op::Soma, max, unit, 0, false},
      {"min + -unit", Op::Soma, min, -unit, 0, false},
      {"max + min", Op::Soma, max, min, -1, true},
      {"min - 0", Op::Diferenca, min, Currency{}, INT64_MIN, true},
      {"min - unit", Op::Diferenca, min, unit, 0, false},
      {"max - -unit", Op::Diferenca, max, -unit, 0, false},
      {"0 - min", Op::Diferenca, Currency{}, min, 0, false},
      {"-unit - max", Op::Diferenca, -unit, max, INT64_MIN, true},
      {"max * 1", Op::Produto, max, one, INT64_MAX, true},
      {"min * 1", Op::Produto, min, one, INT64_MIN, true},
      {"max * 2", Op::Produto, max, two, 0, false},
      {"min * -1", Op::Produto, min, -one, 0, false},
      {"max * -1", Op::Produto, max, -one, -INT64_MAX, true},
      {"largest whole units squared", Op::Produto, Currency::FromInt(922337203685477), Currency::FromInt(922337203685477),
       0, false},
      // 0.0001 * 0.5 = 0.00005: a tie, to the even 0.0000; 0.0003 * 0.5 to 0.0002.
      {"tie to even down", Op::Produto, unit, Currency::FromRaw(5000), 0, true},
      {"tie to even up", Op::Produto, Currency::FromRaw(3), Currency::FromRaw(5000), 2, true},
      {"negative tie", Op::Produto, Currency::FromRaw(-3), Currency::FromRaw(5000), -2, true},
      {"12.34 * 1.5", Op::Produto, Currency::Parse("12.34"), Currency::Parse("1.5"), 185100, true},
  };
  for (const Case& c : cases) {
    // Deferred in a lambda so that the operation runs inside EXPECT_THROW.
    const auto calcula = [&] {
      switch (c.op) {
        case Op::Soma: return c.a + c.b;
        case Op::Diferenca: return c.a - c.b;
        case Op::Produto: return c.a * c.b;
      }
      return Currency{};
    };
    if (c.cabe) {
      EXPECT_EQ(calcula().Raw(), c.raw) << c.nome;
    } else {
      EXPECT_THROW((void)calcula(), std::out_of_range) << c.nome;
    }
  }
  // The compound forms and the negation refuse the same and keep the value.
  Currency v = max;
  EXPECT_THROW(v += unit, std::out_of_range);
  EXPECT_EQ(v.Raw(), INT64_MAX);
  v = min;
  EXPECT_THROW(v -= unit, std::out_of_range);
  EXPECT_EQ(v.Raw(), INT64_MIN);
  // The range reaches one unit further below zero than above it, so min has no opposite while -max
  // fits.
  EXPECT_THROW((void)-min, std::out_of_range);
  EXPECT_EQ((-max).Raw(), -INT64_MAX);
}
