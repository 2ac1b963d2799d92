/*
 * Checks the validators of federal and state registrations and the modulo 11 digit they are tested
 * beside. A validator answers with a text: empty means valid, anything else is a refusal. The
 * tables therefore compare emptiness, and pair good numbers with near copies that break one rule,
 * such as a check digit, the length or a stray character.
 */
#include <gtest/gtest.h>

#include "platform/fiscal/ValidadorDocumento.h"

using namespace platform::fiscal;

TEST(ValidadorDocumento, Cnpj) {
  struct Caso {
    const char* cnpj;
    bool valido;
  } casos[] = {
      {"11222333000181", true},      {"11.222.333/0001-81", true}, {"11222333000182", false},
      {"11222333000191", false},     {"1122233300018", false},     {"112223330001811", false},
      {"00000000000000", false},     {"11111111111111", false},    {"11222333000181x", false},
      // Alphanumeric registrations: letters count as their code minus 48.
      {"12ABC34501DE35", true},      {"12.ABC.345/01DE-35", true}, {"12abc34501de35", true},
      {"12ABC34501DE36", false},     {"12ABC34501DE3A", false},    {"12ABC34501DF35", false},
      {"11.222.333/0001_81", false},
  };
  // For 11222333000181 the first sum is 102, remainder 3, digit 8; the second is 120, remainder
  // 10, digit 1. All zeros would pass this arithmetic, so that number needs a refusal of its own.
  // Lower case and the usual punctuation are accepted, an underscore is not.
  for (const auto& c : casos) EXPECT_EQ(ValidarCNPJ(c.cnpj).empty(), c.valido) << c.cnpj << ": " << ValidarCNPJ(c.cnpj);
}

TEST(ValidadorDocumento, Cpf) {
  struct Caso {
    const char* cpf;
    bool valido;
  } casos[] = {{"11144477735", true},  {"111.444.777-35", true}, {"11144477736", false}, {"11144477725", false},
               {"1114447773", false},  {"11111111111", false},   {"00000000000", false}, {"1114447773A", false}};
  // 11111111111 satisfies both check digits (sums 54 and 65, each with remainder 10, digit 1), so
  // repeated digits must be refused separately.
  for (const auto& c : casos) EXPECT_EQ(ValidarCPF(c.cpf).empty(), c.valido) << c.cpf;
}

// Weights run from 2 at the rightmost character up to 9; the digit is 11 minus the remainder of
// the sum.
TEST(ValidadorDocumento, Modulo11) {
  // Remainders of 0 and 1 give 0.
  EXPECT_EQ(Modulo11("0"), 0);
  EXPECT_EQ(Modulo11("5"), 1);   // 10 % 11 = 10 -> 1
  EXPECT_EQ(Modulo11("11"), 6);  // 3 + 2 = 5 -> 6
  // Leading zeros add nothing: 1 * 2 = 2, and 11 - 2 = 9.
  EXPECT_EQ(Modulo11("000000001"), 9);
  // Weights repeat after 9: the ninth character from the right has weight 2 again.
  EXPECT_EQ(Modulo11("100000000"), 9);
  EXPECT_EQ(Modulo11("A"), 0);  // 17 * 2 = 34 -> remainder 1
}

TEST(ValidadorDocumento, StateRegistrations) {
  struct Caso {
    const char* uf;
    const char* ie;
  } validas[] = {
      {"AC", "01.004.823/001-12"}, {"AL", "240000048"},       {"AP", "030123459"},       {"AM", "999999990"},
      {"BA", "123456-63"},         {"BA", "612345-57"},       {"BA", "1000003-06"},      {"CE", "06000001-5"},
      {"DF", "07300001001-09"},    {"ES", "999999990"},       {"GO", "10.987.654-7"},    {"MA", "12000038-5"},
      {"MT", "0013000001-9"},      {"MS", "283151897"},       {"MG", "062.307.904/0081"}, {"PA", "15-999999-5"},
      {"PB", "06000001-5"},        {"PR", "123.45678-50"},    {"PE", "0321418-40"},      {"PE", "18.1.001.0000004-9"},
      {"PI", "012345679"},         {"RJ", "99.999.99-3"},     {"RN", "20.040.040-1"},    {"RN", "20.0.040.040-0"},
      {"RS", "224/3658792"},       {"RO", "0000000062521-3"}, {"RO", "101.62521-3"},     {"RR", "24006628-1"},
      {"SC", "251.040.852"},       {"SP", "110.042.490.114"}, {"SP", "P-01100424.3/002"}, {"SE", "27123456-3"},
      {"TO", "29010227836"},       {"TO", "290227836"},       {"SP", "ISENTO"},          {"RJ", "isento"},
  };
  // MS: 2,8,3,1,5,1,8,9 x 9..2 = 180, remainder 4, digit 7 (worked by hand).
  for (const auto& c : validas)
    EXPECT_EQ(ValidarInscricaoEstadual(c.ie, c.uf), "") << c.uf << " " << c.ie;

  // Most rows change the check digit of an accepted number. SP has two, in the ninth and twelfth
  // places, so 491.114 breaks the first and 490.115 the second. TO 29050227836 differs from an
  // accepted number just in its third and fourth digits, 05 for 01. An unknown state and an empty
  // registration are refused as well, though ISENTO passes.
  Caso invalidas[] = {
      {"AC", "01.004.823/001-13"}, {"AL", "240000049"},  {"BA", "123456-64"},   {"DF", "07300001001-08"},
      {"MG", "062.307.904/0082"},  {"PR", "123.45678-51"}, {"SP", "110.042.490.115"}, {"SP", "110.042.491.114"},
      {"SP", "P-01100425.3/002"},  {"RJ", "99.999.99-4"}, {"RS", "224/3658793"}, {"TO", "29050227836"},
      {"SC", "251.040.85"},        {"SP", "110.042.490.11A"}, {"XX", "123456789"}, {"SP", ""},
  };
  for (const auto& c : invalidas)
    EXPECT_NE(ValidarInscricaoEstadual(c.ie, c.uf), "") << c.uf << " " << c.ie;
}
