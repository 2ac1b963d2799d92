/*
 * Checks exact tests for empty, zero and length, and the conversion between state codes and
 * abbreviations in both directions.
 */
#include <gtest/gtest.h>

#include "dfe/util/Valores.h"

using namespace dfe;

TEST(Valores, EmptyTestsAreExact) {
  EXPECT_FALSE(TextoVazio(" "));
  EXPECT_FALSE(TextoPreenchido(""));
  EXPECT_FALSE(NumeroZero(0.0000001));
  // Negative zero compares equal to zero in floating point, while 1e-300 does not: no tolerance is
  // applied.
  EXPECT_TRUE(NumeroZero(-0.0));
  EXPECT_TRUE(NumeroDiferenteDeZero(1e-300));
  EXPECT_TRUE(InteiroZero(0));
  EXPECT_TRUE(InteiroDiferenteDeZero(-1));
  EXPECT_TRUE(TamanhoIgual("", 0));
  EXPECT_TRUE(TamanhoIgual("ção", 3));
}

TEST(Valores, StateCodes) {
  struct Caso {
    int codigo;
    const char* sigla;
  } casos[] = {{35, "SP"}, {91, "DF"}, {90, "DF"}, {53, "DF"}, {12, "AC"}, {17, "TO"},
               {0, ""},    {3, ""},    {99, ""}};
  for (const auto& c : casos) EXPECT_EQ(CodigoUFParaSigla(c.codigo), c.sigla) << c.codigo;
  EXPECT_EQ(SiglaUFParaCodigo("SP"), 35);
  EXPECT_EQ(SiglaUFParaCodigo("DF"), 53);
  for (const char* s : {"sp", "", "EX"}) EXPECT_EQ(SiglaUFParaCodigo(s), 0) << s;
  // Every state's code reads back as its abbreviation.
  for (int c = 0; c < 100; ++c) {
    auto s = CodigoUFParaSigla(c);
    // 90 and 91 also read as DF, but DF is written back as 53, so these two cannot make the round
    // trip.
    if (!s.empty() && c != 90 && c != 91) {
      EXPECT_EQ(SiglaUFParaCodigo(s), c);
    }
  }
  // The search starts at the third character and skips the match at 2; the result still counts
  // from the start of the text.
  EXPECT_EQ(PosicaoAnsi("ab", "xabab", 3), 4);
  EXPECT_EQ(PosicaoAnsi("ab", "xabab", 5), 0);
}
