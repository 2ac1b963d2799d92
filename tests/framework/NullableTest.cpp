/*
 * Covers the optional value wrapper Nullable, its conversions to and from TVariant, and the number
 * formatting functions. Emptiness is tracked apart from the content, so zero and missing must stay
 * distinct through comparison, text and variants. Values are turned into text either under the
 * regional settings in force or with an explicit format that uses a point or a comma.
 */
#include <gtest/gtest.h>

#include "framework/Nullable.h"
#include "framework/TFormatSettings.h"

using namespace vx;

TEST(Nullable, EmptyRecord) {
  Nullable<int32_t> n;
  EXPECT_FALSE(n.HasValue());
  // Reading an empty record gives the default of the type and does not throw, so only HasValue
  // tells it from a stored 0.
  EXPECT_EQ(n.Value(), 0);
  EXPECT_EQ(n.ToString(), "Null");
  EXPECT_TRUE(n.ToVariant().IsNull());
  EXPECT_EQ(n.GetValueOrDefault(7), 7);
  EXPECT_EQ(n.GetValueOrDefault(), 0);
}

TEST(Nullable, ZeroIsAValue) {
  Nullable<int32_t> zero(0), vazio;
  EXPECT_TRUE(zero.HasValue());
  EXPECT_EQ(zero.ToString(), "0");
  // Both records return 0 from Value, yet they differ because one is empty. Two empty records are
  // equal.
  EXPECT_NE(zero, vazio);
  EXPECT_TRUE(Nullable<int32_t>() == Nullable<int32_t>());
  EXPECT_FALSE(Nullable<int32_t>() != Nullable<int32_t>());
}

TEST(Nullable, TextCompareIsCaseSensitive) {
  EXPECT_NE(Nullable<std::string>("a"), Nullable<std::string>("A"));
  EXPECT_EQ(Nullable<std::string>("a"), Nullable<std::string>(std::string("a")));
}

TEST(Nullable, FromVariant) {
  EXPECT_FALSE(Nullable<int32_t>(TVariant::Null()).HasValue());
  EXPECT_FALSE(Nullable<int32_t>(TVariant()).HasValue());
  Nullable<int32_t> n(TVariant("12"));
  EXPECT_EQ(n.Value(), 12);
  // A content that cannot become T fails and leaves the record as it was.
  Nullable<int32_t> m(5);
  // The exception leaves the constructor of the temporary, before the assignment to m starts,
  // which is why m still holds 5.
  EXPECT_THROW(m = Nullable<int32_t>(TVariant("abc")), EVariantError);
  EXPECT_EQ(m.Value(), 5);
  // Money past the 64-bit range of 1/10000 units fails the same way, never wrapped.
  for (const TVariant& grande : {TVariant(int64_t{922337203685478}), TVariant("922337203685478"),
                                 TVariant(9.3e14)})
    EXPECT_THROW((void)grande.ToCurrency(), EVariantError) << grande.ToText();
  // The 64-bit maximum divided by 10000 is 922337203685477.5807, so this is the largest whole
  // amount that fits and one more must throw.
  EXPECT_EQ(TVariant(int64_t{922337203685477}).ToCurrency(), Currency::FromInt(922337203685477));
}

TEST(Nullable, ClearAndNullPointer) {
  Nullable<int32_t> n(5);
  n.Clear();
  EXPECT_EQ(n.Value(), 0);
  EXPECT_FALSE(n.HasValue());
  Nullable<std::string> s("x");
  // Assigning nullptr empties the record, even for text.
  s = nullptr;
  EXPECT_FALSE(s.HasValue());
  int x = 0;
  // Only a null pointer is accepted, as another way to write an empty record; the address of a
  // real integer is refused.
  EXPECT_THROW(Nullable<int32_t>::FromPointer(&x), std::invalid_argument);
  EXPECT_FALSE(Nullable<int32_t>::FromPointer(nullptr).HasValue());
}

TEST(Nullable, BooleanGivesBooleanVariant) {
  for (bool b : {true, false}) {
    TVariant v = Nullable<bool>(b).ToVariant();
    ASSERT_TRUE(v.IsBoolean());
    EXPECT_EQ(v.ToBoolean(), b);
  }
}

TEST(Nullable, ToStringUnderRegionalSettings) {
  TDateTime meiaNoite = TDateTime::Encode(2024, 5, 6);
  TDateTime comHora = TDateTime::Encode(2024, 5, 6, 10, 11, 12);
  // The date is 6 May, so the text shows that the day comes first. Midnight drops the time part,
  // and the next value keeps it.
  EXPECT_EQ(Nullable<TDateTime>(meiaNoite).ToString(), "06/05/2024");
  EXPECT_EQ(Nullable<TDateTime>(comHora).ToString(), "06/05/2024 10:11:12");
  EXPECT_EQ(Nullable<TDate>(TDate::Encode(2024, 5, 6)).ToString(), "06/05/2024");
  EXPECT_EQ(Nullable<TTime>(TTime::Encode(7, 8, 9)).ToString(), "07:08:09");
  EXPECT_EQ(Nullable<double>(1.5).ToString(), "1,5");
  EXPECT_EQ(Nullable<Currency>(Currency::FromRaw(125000)).ToString(), "12,5");
  EXPECT_EQ(Nullable<bool>(true).ToString(), "True");
  EXPECT_EQ(Nullable<int64_t>(-3000000000LL).ToString(), "-3000000000");
}

TEST(FormatoNumero, GeneralFormat) {
  // At most 15 significant digits are kept. A 15-digit whole number is written in full, but one
  // with 16 digits is rounded and moves to exponent form. Among small values, 0.00001 is still
  // written plainly and 0.0000015 is not.
  struct Case { double v; const char* text; } cases[] = {
      {1.5, "1.5"}, {0.1, "0.1"}, {12, "12"}, {1e20, "1E20"}, {-2.25, "-2.25"}, {0, "0"},
      {123456789012345.0, "123456789012345"}, {1234567890123456.0, "1.23456789012346E15"},
      {0.00001, "0.00001"}, {0.0000015, "1.5E-6"}, {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStrGeral(c.v, FormatoPonto()), c.text) << c.v;
}

TEST(FormatoNumero, FixedFormatRoundsTheDecimalValueHalfAwayFromZero) {
  // The binary value of 2.675 lies just below it; the digits the user typed decide.
  struct Case { double v; int decimals; const char* text; } cases[] = {
      {2.675, 2, "2.68"},   {1.005, 2, "1.01"},    {-2.675, 2, "-2.68"},  {-1.005, 2, "-1.01"},
      {0.125, 2, "0.13"},   {2.5, 0, "3"},         {-2.5, 0, "-3"},       {0.5, 0, "1"},
      {1.0049999, 2, "1.00"}, {8.345, 2, "8.35"},  {1.45, 1, "1.5"},      {0.0005, 3, "0.001"},
      {9.995, 2, "10.00"},  {-0.004, 2, "0.00"},   {-0.005, 2, "-0.01"},  {0, 2, "0.00"},
      {0.1 + 0.2, 2, "0.30"}, {12, 3, "12.000"},   {1e-20, 2, "0.00"},    {123456789012.345, 2, "123456789012.35"},
      {1e20, 2, "100000000000000000000.00"},       {2.675, 0, "3"},       {5e-324, 4, "0.0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrFixo(c.v, c.decimals, FormatoPonto()), c.text) << c.v << " to " << c.decimals;
    // The comma text is derived from the point text by swapping the one separator, which works
    // because no thousands separators are written, even for 1e20.
    EXPECT_EQ(FloatToStrFixo(c.v, c.decimals, FormatoVirgula()), [&] {
      std::string s = c.text;
      for (char& ch : s) if (ch == '.') ch = ',';
      return s;
    }()) << c.v;
  }
}
