/*
 * Checks how Brazilian documents, postal codes and phone numbers are laid out for print. Each test
 * runs a table of inputs and expected texts through one formatter, mixing bare digits with already
 * punctuated values, which must come out the same. Input of an unexpected length is mostly passed
 * through, while some formatters fill in missing zeros.
 */
#include <gtest/gtest.h>

#include "platform/fiscal/FormatadorDocumento.h"

using namespace platform::fiscal;

struct CasoFormato {
  const char* entrada;
  const char* esperado;
};

TEST(FormatadorDocumento, CnpjCpf) {
  const CasoFormato casos[] = {
      {"11222333000181", "11.222.333/0001-81"},
      {"11.222.333/0001-81", "11.222.333/0001-81"},
      {"11144477735", "111.444.777-35"},
      // Alphanumeric CNPJ keeps its letters, upper-cased.
      {"12abc34501de35", "12.ABC.345/01DE-35"},
      // Other lengths print as they stand.
      {"1122233300018", "1122233300018"},
      {"EX123", "EX123"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(FormatarCNPJCPF(c.entrada), c.esperado) << c.entrada;
}

// Unlike the combined formatter, this one fills with zeros on the left: 191 becomes
// 00000000000191, and even an empty text gives a full mask.
TEST(FormatadorDocumento, CnpjSozinhoCompletaCom14) {
  const CasoFormato casos[] = {
      {"191", "00.000.000/0001-91"},
      {"11222333000181", "11.222.333/0001-81"},
      {"12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"", "00.000.000/0000-00"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormatarCNPJ(c.entrada), c.esperado) << c.entrada;
}

TEST(FormatadorDocumento, Cep) {
  const CasoFormato casos[] = {
      {"01310100", "01310-100"}, {"1310100", "01310-100"}, {"01310-100", "01310-100"},
      // Five digits are a prefix: completed on the right.
      {"88015", "88015-000"},     {"123", "00123-000"},   {"123456", "00123-456"},
      {"", ""},                   {"123456789", "123456789"},
  };
  // 123 is first filled to 00123 and then gets the suffix 000, while 123456 is filled on the left
  // to eight digits, 00123456.
  for (const auto& c : casos) EXPECT_EQ(FormatarCEP(std::string_view(c.entrada)), c.esperado) << c.entrada;
  // A number cannot keep its leading zero, so 1310100 is filled back to 01310100.
  EXPECT_EQ(FormatarCEP(std::int64_t{1310100}), "01310-100");
  EXPECT_EQ(FormatarCEP(std::int64_t{0}), "");
}

TEST(FormatadorDocumento, Telefone) {
  const CasoFormato casos[] = {
      {"", ""},
      {"0", ""},
      {"000", ""},
      {"1234567", "123-4567"},
      {"32345678", "3234-5678"},
      {"912345678", "91234-5678"},
      {"4832345678", "(48)3234-5678"},
      {"04832345678", "(48)3234-5678"},
      {"(48) 3234-5678", "(48)3234-5678"},
      {"08001234567", "0800-123-4567"},
      {"03001234567", "0300-123-4567"},
      // Without the leading zero a number with 00 inside is an ordinary one.
      {"8001234567", "(80)0123-4567"},
      {"48991234567", "(48)99123-4567"},
      {"554832345678", "+55(48)3234-5678"},
      {"5548991234567", "+55(48)99123-4567"},
      {"15548991234567", "+155(48)99123-4567"},
  };
  // Digits are read from the right: 5548991234567 is subscriber 991234567, area 48 and country 55.
  // A leading zero before an area code is dropped, but 0800 and 0300 keep theirs.
  for (const auto& c : casos) EXPECT_EQ(FormatarFone(c.entrada), c.esperado) << c.entrada;
}
