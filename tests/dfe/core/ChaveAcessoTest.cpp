/*
 * Builds 44-digit access keys, takes them apart again and checks which ones are accepted.
 * MontarChaveAcesso joins the fields and appends the digit from DigitoChaveAcesso; the ChaveAcesso
 * readers then cut fields out by position, and ChaveAcessoValida checks the length, digit, month,
 * state and issuer. The numeric code inside a key has its own rules, applied by
 * CodigoNumericoAceito and met by GerarCodigoNumerico. Most cases start from kChave or from a key
 * built for the same date, so a failure points to one field.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/EConvertError.h"

using namespace dfe;

namespace {
const vx::TDateTime kMarco2025 = vx::TDateTime::Encode(2025, 3, 10, 14, 30);
// 35 2503 11222333000181 57 001 000000001 1 00000001 + check digit 4
const std::string kChave = "35250311222333000181570010000000011000000014";
}  // namespace

TEST(ChaveAcesso, BuildsTheKnownKey) {
  // The numbers after the CNPJ are series, document number, emission form, numeric code and model,
  // an order that is easy to mix up while they are all 1.
  EXPECT_EQ(MontarChaveAcesso(35, kMarco2025, "11222333000181", 1, 1, 1, 1, 57), kChave);
  // Formatting characters of the CNPJ are dropped.
  EXPECT_EQ(MontarChaveAcesso(35, kMarco2025, "11.222.333/0001-81", 1, 1, 1, 1, 57), kChave);
  EXPECT_TRUE(ChaveAcessoValida(kChave));
  EXPECT_TRUE(ChaveAcessoValida("CTe" + kChave));
}

TEST(ChaveAcesso, FieldsAndPadding) {
  // A CPF is left-padded to 14, so positions 7-9 hold "000".
  const auto cpf = MontarChaveAcesso(41, kMarco2025, "111.444.777-35", 920, 123456, 3, 87654321, 57);
  EXPECT_EQ(cpf.substr(6, 3), "000");
  EXPECT_EQ(cpf.substr(6, 14), "00011144477735");
  EXPECT_EQ(ChaveAcessoCNPJCPF(cpf), "11144477735");  // model 57, emission form 3: a CPF
  EXPECT_TRUE(ChaveAcessoValida(cpf));
  EXPECT_EQ(ChaveAcessoUF(cpf), 41);
  EXPECT_EQ(ChaveAcessoModelo(cpf), "57");
  EXPECT_EQ(ChaveAcessoSerie(cpf), 920);
  EXPECT_EQ(ChaveAcessoTipoEmissao(cpf), 3);
  EXPECT_EQ(ChaveAcessoCodigoNumerico(cpf), 87654321);
  EXPECT_EQ(ChaveAcessoDigito(cpf), cpf.back() - '0');

  // A site digit takes position 36 and leaves 7 digits to the code.
  const auto site = MontarChaveAcesso(35, kMarco2025, "11222333000181", 1, 1, 1, 7654321, 57, 5);
  // Index 35 is position 36: the site digit 5 followed by the code 7654321.
  EXPECT_EQ(site.substr(35, 8), "57654321");
  // Values longer than their field are cut to their first characters.
  EXPECT_EQ(MontarChaveAcesso(35, kMarco2025, "11222333000181", 1234, 1, 1, 1, 57).substr(22, 3), "123");
}

// Weights run 2 to 9 from the right and repeat; the digit is 11 minus the remainder, or 0 when the
// remainder is 0 or 1. The last row gives 1 x 2 + 1 x 3 = 5, and 11 - 5 = 6.
TEST(ChaveAcesso, CheckDigitRemaindersZeroAndOne) {
  struct Caso {
    const char* corpo;
    int digito;
  } casos[] = {
      {"3525031122233300018157001000000001100000001", 4},
      {"0000000000000000000000000000000000000000000", 0},  // remainder 0
      {"0000000000000000000000000000000000000000005", 1},  // 5 x 2 = 10: remainder 10 gives 1
      {"0000000000000000000000000000000000000000006", 0},  // 6 x 2 = 12: remainder 1 gives 0
      {"0000000000000000000000000000000000000000011", 6},
  };
  for (const auto& c : casos) EXPECT_EQ(DigitoChaveAcesso(c.corpo), c.digito) << c.corpo;
}

TEST(ChaveAcesso, AlphanumericCnpjIsUpperCasedWhenBuilding) {
  const auto chave = MontarChaveAcesso(35, kMarco2025, "12.abc.345/01de-35", 1, 10, 1, 31415926, 57);
  EXPECT_EQ(chave.substr(6, 14), "12ABC34501DE35");
  EXPECT_TRUE(ChaveAcessoValida(chave));
  // Same key written with the letters in lower case still checks.
  std::string minusculas = chave;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(ChaveAcessoValida(minusculas));
}

TEST(ChaveAcesso, Validation) {
  // Recomputes the check digit after a field was changed, so the key can fail only for the field
  // under test and not for its digit. The argument must have 43 characters, for example 6 + 37.
  auto comDigito = [](std::string corpo43) { return corpo43 + std::to_string(DigitoChaveAcesso(corpo43)); };
  struct Caso {
    std::string chave;
    bool valida;
    const char* motivo;
  } casos[] = {
      {kChave, true, "known key"},
      {"CTe" + kChave, true, "with prefix"},
      {kChave.substr(0, 43), false, "43 characters"},
      {kChave + "1", false, "45 characters"},
      {kChave.substr(0, 43) + "5", false, "wrong check digit"},
      {kChave.substr(0, 43) + "X", false, "check digit not a digit"},
      {comDigito("352500" + kChave.substr(6, 37)), false, "month 00"},
      {comDigito("352513" + kChave.substr(6, 37)), false, "month 13"},
      {comDigito("10" + kChave.substr(2, 41)), false, "state not in the list"},
      {comDigito("91" + kChave.substr(2, 41)), true, "state 91"},
      {comDigito(kChave.substr(0, 6) + "11222333000182" + kChave.substr(20, 23)), false, "issuer CNPJ fails"},
      {"", false, "empty"},
      {"CTe", false, "prefix only"},
  };
  for (const auto& c : casos) EXPECT_EQ(ChaveAcessoValida(c.chave), c.valida) << c.motivo;
}

TEST(ChaveAcesso, PrefixAndFormatting) {
  EXPECT_EQ(ChaveAcessoSemPrefixo("CTe" + kChave), kChave);
  // What follows the last non-digit is kept, so "1a23" leaves "23" and not "123".
  EXPECT_EQ(ChaveAcessoSemPrefixo("NFe1a23"), "23");
  EXPECT_EQ(ChaveAcessoSemPrefixo("CTe"), "");
  // With nothing left after the prefix, the state reads as 0 instead of throwing.
  EXPECT_EQ(ChaveAcessoUF("CTe"), 0);
  const auto f = FormatarChaveAcesso("CTe" + kChave);
  // 44 digits in 11 groups of four need 10 spaces, 54 characters in all.
  EXPECT_EQ(f.size(), 54u);
  EXPECT_EQ(f, "3525 0311 2223 3300 0181 5700 1000 0000 0110 0000 0014");
  EXPECT_THROW(ChaveAcessoCodigoNumerico("12345678901234567890XX"), EConvertError);
}

// Whether positions 7 to 20 hold a CNPJ or a padded CPF depends on model, series and emission
// form. Model 57 decides by form 3, model 58 changes between series 919 and 920, and model 55
// between 910 and 970; with form 3, model 55 also looks at position 30.
TEST(ChaveAcesso, IssuerByModelSeriesAndEmissionForm) {
  auto chave = [](int modelo, int serie, int tpEmis, char pos30 = '0') {
    std::string c = MontarChaveAcesso(35, kMarco2025, "11222333000181", serie, 1, tpEmis, 12121212, modelo);
    // Overwrites a digit of the document number without recomputing the check digit, so the
    // patched keys suit ChaveAcessoCNPJCPF but would not pass ChaveAcessoValida.
    c[29] = pos30;
    return c;
  };
  struct Caso {
    std::string chave;
    const char* emitente;
  } casos[] = {
      {chave(57, 1, 1), "11222333000181"},  {chave(57, 1, 3), "33000181"},
      {chave(55, 1, 3, '2'), "33000181"},   {chave(55, 1, 3, '1'), "11222333000181"},
      {chave(55, 910, 1), "33000181"},      {chave(65, 969, 1), "33000181"},
      {chave(55, 970, 1), "11222333000181"}, {chave(58, 920, 1), "33000181"},
      {chave(58, 919, 1), "11222333000181"}, {chave(67, 920, 3), "11222333000181"},
  };
  for (const auto& c : casos) {
    // "33000181" only marks a CPF reading. Having 8 characters instead of 14, it makes the check
    // expect the last 11 digits of the field, here "22333000181".
    const std::string e = c.emitente;
    EXPECT_EQ(ChaveAcessoCNPJCPF(c.chave), e.size() == 14 ? e : c.chave.substr(9, 11)) << c.chave;
  }
}

// Codes are judged after padding with zeros to tamanho. Refused are one repeated digit, a rising
// run that may wrap from 9 to 0 (90123456, or 1234567 read as 01234567), and the document number
// itself (55). The length matters: 1234567 is refused at both sizes, but 12345678 only at size 8.
TEST(ChaveAcesso, ForbiddenNumericCodes) {
  struct Caso {
    std::int64_t codigo;
    std::int64_t numero;
    int tamanho;
    bool aceito;
  } casos[] = {
      {0, 5, 8, false},        {11111111, 5, 8, false}, {99999999, 5, 8, false}, {12345678, 5, 8, false},
      {90123456, 5, 8, false}, {1234567, 5, 8, false},  {55, 55, 8, false},      {12345679, 5, 8, true},
      {2345678, 5, 8, true},   {0, 5, 7, false},        {9999999, 5, 7, false},  {123456, 5, 7, false},
      {9012345, 5, 7, false},  {1234567, 5, 7, false},  {12345678, 5, 7, true},  {7, 8, 7, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CodigoNumericoAceito(c.codigo, c.numero, c.tamanho), c.aceito) << c.codigo << "/" << c.tamanho;
}

TEST(ChaveAcesso, DrawnCodesAreAcceptedAndInRange) {
  std::set<std::int64_t> vistos;
  for (int i = 0; i < 2000; ++i) {
    const auto c8 = GerarCodigoNumerico(42, 8);
    EXPECT_TRUE(CodigoNumericoAceito(c8, 42, 8));
    EXPECT_GE(c8, 0);
    // 99999999 is a repeated digit, so the largest code that can be drawn is one less; the same
    // holds for 7 digits.
    EXPECT_LE(c8, 99999998);
    const auto c7 = GerarCodigoNumerico(42, 7);
    EXPECT_TRUE(CodigoNumericoAceito(c7, 42, 7));
    EXPECT_LE(c7, 9999998);
    vistos.insert(c8);
  }
  // Not a constant or clock-seeded repeat: 2000 draws from 10^8 values practically never collide much.
  EXPECT_GT(vistos.size(), 1990u);
  // A code of 0 asks the builder to draw one.
  const auto chave = MontarChaveAcesso(35, kMarco2025, "11222333000181", 1, 1, 1, 0, 57);
  // The second argument is the document number given to the builder, since a drawn code must
  // differ from it.
  EXPECT_TRUE(CodigoNumericoAceito(ChaveAcessoCodigoNumerico(chave), 1, 8));
  EXPECT_TRUE(ChaveAcessoValida(chave));
}
