/*
 * Runs tables of good and bad values through the checks for states, municipalities and
 * registrations, and through the formatting of address numbers.
 */
#include <gtest/gtest.h>

#include "dfe/core/VerificacoesDFe.h"

using namespace dfe;

TEST(VerificacoesDFe, StateCodesAndAbbreviations) {
  for (int c : {35, 90, 91, 12, 17, 53}) EXPECT_TRUE(CodigoUFValido(c)) << c;
  for (int c : {10, 99, 0, -35}) EXPECT_FALSE(CodigoUFValido(c)) << c;
  for (const char* uf : {"SP", "EX", "TO"}) EXPECT_TRUE(UFValida(uf)) << uf;
  // "", "." and "SP.RJ" would pass a plain substring search in a dot-separated list, so they guard
  // against one.
  for (const char* uf : {"sp", "S", "", ".", "SP.RJ", "XX"}) EXPECT_FALSE(UFValida(uf)) << uf;
}

// The last digit is a modulo 10 check with weights 1 and 2, adding the digits of each product:
// 355030 gives 3+1+5+0+3+0 = 12, so 8. 2201919, 5203962 and 9999999 break that rule and are
// accepted as exceptions; by the rule 220191 would end in 1.
TEST(VerificacoesDFe, MunicipalityCodes) {
  struct Caso {
    int codigo;
    bool valido;
  } casos[] = {
      {9999999, true},  {3550308, true},  {3304557, true}, {5300108, true},  {4314902, true},
      {3550307, false}, {2201919, true},  {5203962, true}, {2201918, false}, {355030, false},
      {35503080, false}, {9950308, false}, {3500002, false}, {0, false},       {-3550308, false},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoMunicipioValido(c.codigo), c.valido) << c.codigo;
}

TEST(VerificacoesDFe, Suframa) {
  // 10.1000.000-? : 1*9+0*8+1*7+0*6+0*5+0*4+0*3+0*2 = 16, 16 % 11 = 5, digit 6.
  EXPECT_TRUE(InscricaoSuframaValida("101000006"));
  EXPECT_TRUE(InscricaoSuframaValida("10.1000.00-6"));
  EXPECT_FALSE(InscricaoSuframaValida("101000007"));
  EXPECT_FALSE(InscricaoSuframaValida("10100000"));
  // Remainder 0 or 1 gives 0: 2*9 + 2*2 = 22, 22 % 11 = 0.
  EXPECT_TRUE(InscricaoSuframaValida("200000020"));
}

TEST(VerificacoesDFe, RegistrationsThroughTheValidator) {
  EXPECT_TRUE(CNPJValido("11.222.333/0001-81"));
  EXPECT_TRUE(CNPJValido("12ABC34501DE35"));
  EXPECT_FALSE(CNPJValido("11.222.333/0001-80"));
  EXPECT_TRUE(CPFValido("111.444.777-35"));
  EXPECT_FALSE(CPFValido("111.444.777-36"));
  EXPECT_TRUE(InscricaoEstadualValida("110.042.490.114", "SP"));
  // The same number fails under another state, because the state selects the rule.
  EXPECT_FALSE(InscricaoEstadualValida("110.042.490.114", "RJ"));
}

// Spaces are trimmed in both modes. Padding to three needs the flag and a number: " 9 " becomes
// "9", then "009", while "S/N" and an empty text stay as they are.
TEST(VerificacoesDFe, AddressNumber) {
  struct Caso {
    bool ajustar;
    const char* numero;
    const char* resultado;
  } casos[] = {{false, " 12 ", "12"}, {false, "7", "7"},     {true, "7", "007"},   {true, "45", "045"},
               {true, "123", "123"},  {true, "S/N", "S/N"}, {true, " 9 ", "009"}, {true, "", ""}};
  for (const auto& c : casos) EXPECT_EQ(FormatarNumeroEndereco(c.ajustar, c.numero), c.resultado) << c.numero;
}
