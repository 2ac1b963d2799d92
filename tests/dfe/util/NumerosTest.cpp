/*
 * Checks conversions between numbers and texts: parsing with either decimal separator, writing
 * through masks, Brazilian display forms, and digit strings with implied decimals. The fixture
 * switches both the C and the C++ locale of the process for each test, so a routine that leaned on
 * the locale would give other results. Where that locale is not installed the tests are skipped,
 * not failed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"

using namespace dfe;

namespace {
// Runs the cases under the Brazilian locale, whose decimal separator is ",": the
// routines must not read it.
class NumerosPtBr : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null argument setlocale only reports the current setting. The text is copied at once
    // because a later call may overwrite the buffer it points to.
    anterior_ = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "pt_BR.UTF-8 locale not installed";
    // C++ streams take their locale from here and not from setlocale alone, so both are switched.
    // The constructor throws for an unknown name, which the check above rules out beforehand.
    std::locale::global(std::locale("pt_BR.UTF-8"));
  }
  void TearDown() override {
    std::setlocale(LC_ALL, anterior_.c_str());
    std::locale::global(std::locale::classic());
  }
  std::string anterior_;
};
}  // namespace

TEST_F(NumerosPtBr, TextToNumberTakesEitherSeparator) {
  struct Caso {
    const char* texto;
    double valor;
  } casos[] = {{"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"1234.56", 1234.56}, {"1.234", 1.234},
               {"4,00", 4},           {"4.00", 4},           {" -2,5 ", -2.5},    {"+3", 3},
               {"1e3", 1000},         {"1.000.000,5", 1000000.5}};
  // When both separators occur, the last one marks the decimals and the other is grouping:
  // "1,234.56" is 1234.56. A single separator is read as decimal, so "1.234" is a little over one.
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(TextoParaNumero(c.texto), c.valor) << c.texto;
  for (const char* ruim : {"", "abc", "1,2x", "--1", " "}) EXPECT_THROW(TextoParaNumero(ruim), EConvertError) << ruim;
  EXPECT_EQ(TextoParaNumeroPadrao("", 7), 7);
  EXPECT_EQ(TextoParaNumeroPadrao("abc", 7), 7);
  EXPECT_EQ(TextoParaNumeroPadrao("  ", 7), 7);
  EXPECT_EQ(TextoParaNumeroPadrao("2,5", 7), 2.5);
}

TEST_F(NumerosPtBr, NumberToTextUsesTheGivenSeparatorWithoutGrouping) {
  struct Caso {
    double valor;
    char decimal;
    const char* mascara;
    const char* texto;
  } casos[] = {
      {0.1, '.', "", "0.1"},           {2, ',', "0.0000", "2,0000"},    {1234.5, '.', "0.00", "1234.50"},
      {1234567.891, '.', ",0.00", "1234567.89"},                        {-0.004, '.', "0.00", "0.00"},
      {1.005, '.', "0.00", "1.01"},    {2.675, '.', "0.00", "2.68"},    {-1.5, '.', "0", "-2"},
      {123456789012.34, '.', "", "123456789012.34"},                    {1e20, '.', "", "1E20"},
      {0.000001, '.', "", "1E-6"},     {0.00012, '.', "", "0.00012"},   {-42, ',', "", "-42"},
      {0.5, '.', "#.##", ".5"},        {10, '.', "0.##", "10"},
  };
  // Rounding follows the decimal text and goes away from zero at a half: 1.005 gives 1.01 although
  // its binary value lies slightly below, and -1.5 gives -2. A result that rounds to zero loses
  // its minus. The comma in ",0.00" adds no grouping here, and # leaves out a digit that is not
  // needed, as in ".5".
  for (const auto& c : casos) EXPECT_EQ(NumeroParaTexto(c.valor, c.decimal, c.mascara), c.texto) << c.valor;
}

TEST_F(NumerosPtBr, BrazilianDisplayForms) {
  EXPECT_EQ(FormatarNumeroBR(1234567.891), "1.234.567,89");
  EXPECT_EQ(FormatarNumeroBR(-1234.5), "-1.234,50");
  EXPECT_EQ(FormatarNumeroBR(0), "0,00");
  // Rounding carries into a new thousands group, so the separator has to be placed after it.
  EXPECT_EQ(FormatarNumeroBR(999.999), "1.000,00");
  struct Caso {
    int indice;
    double valor;
    const char* texto;
  } casos[] = {{0, 1234.5, "1.234,50"}, {0, 0.5, "0,50"},         {5, 1e12, "1.000.000.000.000,00"},
               {6, 1.5, "1,500"},       {7, 2, "2,0000"},          {8, 5, "05%"},
               {8, 123, "123%"},        {9, 3.14159, "3,14"},      {-1, 3.14159, "3,14"}};
  // The index selects the form: 6 gives three decimals, 7 gives four, and 8 a percentage of at
  // least two digits. Both -1 and 9 give two decimals.
  for (const auto& c : casos) EXPECT_EQ(FormatarValorPorMascara(c.indice, c.valor), c.texto) << c.indice;
  // The grouping comma is left out when there are no decimals, even though it is asked for.
  EXPECT_EQ(MascaraCasasDecimais(0, true), "0");
  EXPECT_EQ(MascaraCasasDecimais(3, false), "0.000");
  EXPECT_EQ(MascaraCasasDecimais(2, true), ",0.00");
}

TEST_F(NumerosPtBr, IntegerTexts) {
  EXPECT_EQ(InteiroComZeros(42, 6), "000042");
  // A number longer than the width is cut on the right, keeping its leading digits.
  EXPECT_EQ(InteiroComZeros(1234567, 4), "1234");
  EXPECT_EQ(NumeroParaInteiroTexto(1.5, 0), "2");
  EXPECT_EQ(NumeroParaInteiroTexto(-1.5, 0), "-2");
  // The second argument shifts the decimal point before rounding: 12.345 becomes 1234.5 and then
  // 1235. A negative count shifts the same way, so 12.3 with -2 gives 1230.
  EXPECT_EQ(NumeroParaInteiroTexto(12.345, 2), "1235");
  EXPECT_EQ(NumeroParaInteiroTexto(12.3, -2), "1230");
  EXPECT_DOUBLE_EQ(InteiroTextoParaNumero("12345", 2), 123.45);
  // The way back: the last two digits are the decimals, and a shorter text is filled with zeros,
  // so "5" means 0.05. Separators and letters are refused.
  EXPECT_DOUBLE_EQ(InteiroTextoParaNumero("5", 2), 0.05);
  EXPECT_DOUBLE_EQ(InteiroTextoParaNumero("7", 0), 7);
  EXPECT_THROW(InteiroTextoParaNumero("12a", 2), EConvertError);
  EXPECT_THROW(InteiroTextoParaNumero("1.5", 0), EConvertError);
}
