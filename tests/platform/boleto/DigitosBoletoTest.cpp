// Check digits, due factor, barcode and typeable line of each bank with a layout,
// against a test-side routine and against cases worked by hand.
#include <gtest/gtest.h>

#include <functional>

#include "CenariosBoleto.h"
#include "ReferenciaBoleto.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TDigitos.h"
#include "platform/boleto/TRegrasBanco.h"
#include "platform/boleto/TRegrasBancoDoBrasil.h"
#include "platform/boleto/TRegrasBradesco.h"
#include "platform/boleto/TRegrasCaixa.h"
#include "platform/boleto/TRegrasSicoob.h"

namespace pb = platform::boleto;
using namespace fxtest::boleto;

TEST(DigitosBoleto, Modulo10ComoAReferencia) {
  // Fields of the bank's published example line 00190.50095 40144.816069 06809.350314.
  EXPECT_EQ(pb::TDigitos::Modulo10("001905009"), 5);
  // Weights 2 and 1 alternate from the right, and the digits of each product are added:
  // 3+0+3+1+7+4+8+1+0+4 = 31, and 9 is missing to reach 40.
  EXPECT_EQ(pb::TDigitos::Modulo10("4014481606"), 9);
  EXPECT_EQ(pb::TDigitos::Modulo10("0680935031"), 4);
  // The first field of the typeable line has nine digits and the other two have ten. Both lengths
  // are sampled because an odd length shows whether the weights really start at the right.
  for (std::size_t n : {9u, 10u})
    for (const auto& s : Amostras(300, n, 7u + static_cast<unsigned>(n)))
      EXPECT_EQ(pb::TDigitos::Modulo10(s), RefModulo10(s)) << s;
}

TEST(DigitosBoleto, DigitoGeralComoAReferenciaInclusiveOsCasosQueViram1) {
  int viram1 = 0;
  for (const auto& s : Amostras(500, 44, 11u)) {
    const int ref = RefDigitoGeral(s);
    // The fifth of the 44 digits is the check digit itself, so it is cut out and the sum runs over
    // the other 43. The reference receives the whole code.
    EXPECT_EQ(pb::TDigitos::DigitoGeral(s.substr(0, 4) + s.substr(5)), ref) << s;
    // Repeats the step before the special case: remainder 1 gives 10 and remainder 0 gives 11,
    // neither of which is one digit, and both become 1. Counting them proves that the sample
    // reaches this branch.
    const int d = 11 - RefSoma29(s.substr(0, 4) + s.substr(5)) % 11;
    viram1 += d == 10 || d == 11;
  }
  EXPECT_GT(viram1, 0);  // the sample reaches the remainders 0 and 1
}

TEST(DigitosBoleto, DigitosDoNossoNumeroDeCadaBanco) {
  // Worked by hand: 05009401448 under 9..2 from the right sums 221, remainder 1.
  EXPECT_EQ(pb::TRegrasBancoDoBrasil::DigitoNossoNumero("05009401448"), "1");
  // 14000000000000001 under 2..9 from the right sums 40, remainder 7, digit 4.
  EXPECT_EQ(pb::TRegrasCaixa::Digito11("14000000000000001"), 4);
  // Assignor code 654321 sums 112, remainder 2, digit 9.
  EXPECT_EQ(pb::TRegrasCaixa::Digito11("654321"), 9);
  // The manual's example: wallet 19, number 00000000002 sums 69, remainder 3, digit 8.
  EXPECT_EQ(pb::TRegrasBradesco::DigitoNossoNumero("19", "00000000002"), "8");
  // 0001 + 0000000009 + 0000001 under 3,1,9,7 from the left sums 19, remainder 8, digit 3.
  EXPECT_EQ(pb::TRegrasSicoob::DigitoNossoNumero("0001", "9", "1"), 3);

  // Each flag records that the random samples produced one of the special results, so the
  // comparison cannot pass on ordinary digits alone.
  bool bbX = false, bradescoP = false, bradesco0 = false, sicoob0 = false;
  // One string of 17 digits serves all four banks: the first 11 for bank 1, all 17 for 104, 2 + 11
  // for 237 and 4 + 6 + 7 for 756.
  for (const auto& s : Amostras(400, 17, 3u)) {
    const std::string bb = s.substr(0, 11);
    EXPECT_EQ(pb::TRegrasBancoDoBrasil::DigitoNossoNumero(bb), RefDigitoBB(bb)) << bb;
    bbX |= RefDigitoBB(bb) == "X";
    EXPECT_EQ(pb::TRegrasCaixa::Digito11(s), RefDigitoCaixa(s)) << s;
    const std::string bd = pb::TRegrasBradesco::DigitoNossoNumero(s.substr(0, 2), s.substr(2, 11));
    EXPECT_EQ(bd, RefDigitoBradesco(s.substr(0, 2), s.substr(2, 11))) << s;
    bradescoP |= bd == "P";
    bradesco0 |= bd == "0";
    // The assignor code goes in with six digits while the reference gets it filled to ten, so this
    // comparison also covers the padding done inside the rule.
    const int sc = pb::TRegrasSicoob::DigitoNossoNumero(s.substr(0, 4), s.substr(4, 6), s.substr(10, 7));
    EXPECT_EQ(sc, RefDigitoSicoob(s.substr(0, 4), Zeros(s.substr(4, 6), 10), s.substr(10, 7))) << s;
    sicoob0 |= sc == 0;
  }
  EXPECT_TRUE(bbX && bradescoP && bradesco0 && sicoob0);  // the special digits were reached
}

TEST(DigitosBoleto, FatorDeVencimentoRecomecaEm1000Em22022025) {
  struct Caso { int a, m, d, fator; };
  // The factor counts days from 07/10/1997, so 03/07/2000 gives 1000. Day 10000 falls on
  // 22/02/2025, where 9000 is taken off and 1000 comes again; 9000 days later, on 14/10/2049, the
  // same happens. 10/03/2025 is 16 days after the first restart, hence 1016.
  const Caso casos[] = {
      {2000, 7, 3, 1000},  {2007, 12, 31, 3737}, {2025, 2, 20, 9998}, {2025, 2, 21, 9999},
      {2025, 2, 22, 1000}, {2025, 2, 23, 1001},  {2025, 3, 10, 1016}, {2049, 10, 12, 9998},
      {2049, 10, 13, 9999}, {2049, 10, 14, 1000},  {1997, 10, 7, 0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(pb::TCodigoBarrasBoleto::FatorVencimento(vx::TDate::Encode(c.a, c.m, c.d)), c.fator)
        << c.d << "/" << c.m << "/" << c.a;
    // The reference is held to the same table, so an error shared by both routines would still
    // show.
    EXPECT_EQ(RefFator(c.a, c.m, c.d), c.fator);
  }
  // An empty date and the day before the base date are refused; the base date itself is valid and
  // gives 0.
  EXPECT_NE(MensagemDe([] { (void)pb::TCodigoBarrasBoleto::FatorVencimento(vx::TDate()); }), "");
  EXPECT_NE(MensagemDe([] { (void)pb::TCodigoBarrasBoleto::FatorVencimento(vx::TDate::Encode(1997, 10, 6)); }), "");
}

TEST(DigitosBoleto, ValorEmCentavos) {
  // In binary floating point 0.29 * 100 is slightly below 29, so cutting the decimals would give
  // 28; the conversion has to round.
  EXPECT_EQ(pb::TCodigoBarrasBoleto::Centavos(0.29), 29);
  EXPECT_EQ(pb::TCodigoBarrasBoleto::Centavos(0.1 + 0.2), 30);
  EXPECT_EQ(pb::TCodigoBarrasBoleto::Centavos(1234.56), 123456);
  // The largest value that fits the ten digits of the barcode's value field. It exceeds 32 bits,
  // so the result needs a wider integer. One cent more would take eleven digits and is refused
  // below.
  EXPECT_EQ(pb::TCodigoBarrasBoleto::Centavos(99999999.99), 9999999999);
  EXPECT_NE(MensagemDe([] { (void)pb::TCodigoBarrasBoleto::Centavos(100000000.00); }), "");
  EXPECT_NE(MensagemDe([] { (void)pb::TCodigoBarrasBoleto::Centavos(-0.01); }), "");
}

TEST(DigitosBoleto, ExemploPublicadoDoBancoDoBrasil) {
  // Agreement of six digits: number, agency, account and wallet in the free field.
  pb::TZORoBoleto b = Componente(1);
  // Componente sets an agreement of seven digits; six digits make the bank's rule build the free
  // field in another way.
  b.Cedente.Convenio = "050094";
  b.Cedente.Agencia = "1606";
  b.Cedente.Conta = "06809350";
  pb::TTitulo t = TituloSimples(1);
  t.NossoNumero = "01448";
  t.Carteira = "31";
  t.ValorDocumento = 1.00;
  t.Vencimento = vx::TDate::Encode(2007, 12, 31);
  const auto c = b.Calcular(t);
  // The last 25 digits are the agreement 050094, number 01448, agency 1606, account 06809350 and
  // wallet 31. Before them stand bank 001, currency 9, check digit 3, factor 3737 and 100 cents in
  // ten digits.
  EXPECT_EQ(c.codigoBarras, "00193373700000001000500940144816060680935031");
  EXPECT_EQ(c.linhaDigitavel, "00190.50095 40144.816069 06809.350314 3 37370000000100");
  EXPECT_EQ(c.nossoNumero, "05009401448-1");
  EXPECT_EQ(c.numeroBanco, "001-9");
}

TEST(DigitosBoleto, CampoLivreCodigoELinhaDeCadaBanco) {
  const std::string sicoobNN = "0000042";
  const std::string sicoobDV = std::to_string(RefDigitoSicoob("4321", Zeros("123456", 10), sicoobNN));
  const std::string caixaSeq = Zeros("42", 15);
  // Twenty-four digits before the field's own check digit: assignor 654321 with its digit, then
  // the 15-digit number cut in three parts of 3, 3 and 9, with 1 and 4 set between them. Those two
  // digits form the 14 that opens the printed number.
  const std::string caixaSem = "654321" + std::to_string(RefDigitoCaixa("654321")) + caixaSeq.substr(0, 3) + "1" +
                               caixaSeq.substr(3, 3) + "4" + caixaSeq.substr(6, 9);
  struct Caso { int banco; std::string campoLivre; std::string nossoNumero; std::string agenciaCodigo; };
  // Adjacent literals are joined by the language, so each free field is written piece by piece.
  // Every one must come to 25 digits; for bank 1 that is 6 + 7 + 10 + 2.
  const Caso casos[] = {
      {1, "000000" "1234567" "0000000042" "17", "12345670000000042", "1606-3 / 6809350-X"},
      {104, caixaSem + std::to_string(RefDigitoCaixa(caixaSem)),
       "14/" + caixaSeq + "-" + std::to_string(RefDigitoCaixa("14" + caixaSeq)), "1234 / 654321-9"},
      {237, "3390" "09" "00000000042" "0012345" "0", "09/00000000042-" + RefDigitoBradesco("09", "00000000042"),
       "3390-1 / 12345-6"},
      {756, "1" "4321" "01" "0123456" + sicoobNN + sicoobDV + "001", sicoobNN + "-" + sicoobDV, "4321 / 0123456"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.banco);
    pb::TZORoBoleto b = Componente(caso.banco);
    const pb::TTitulo t = TituloCompleto(caso.banco);
    const auto c = b.Calcular(t);
    // Stops the case on a wrong length, because the substr calls below throw when their start lies
    // past the end.
    ASSERT_EQ(c.codigoBarras.size(), 44u);
    // Positions in the code: bank 0 to 2, currency 3, check digit 4, factor 5 to 8, value 9 to 18,
    // free field 19 to 43.
    EXPECT_EQ(c.codigoBarras.substr(19), caso.campoLivre);
    EXPECT_EQ(c.codigoBarras.substr(0, 3), Zeros(std::to_string(caso.banco), 3));
    EXPECT_EQ(c.codigoBarras.substr(3, 1), "9");
    EXPECT_EQ(c.codigoBarras.substr(5, 4), "1016");  // 10/03/2025
    EXPECT_EQ(c.codigoBarras.substr(9, 10), "0000123456");
    EXPECT_EQ(c.codigoBarras.substr(4, 1), std::to_string(RefDigitoGeral(c.codigoBarras)));
    const std::string& k = c.codigoBarras;
    // The typeable line reorders the code: bank and currency with the first 5 digits of the free
    // field, then its other 20 in two fields of 10, each field closed by its own modulo 10 digit.
    // The general check digit follows, then factor and value as 14 digits.
    const std::string f1 = k.substr(0, 4) + k.substr(19, 5), f2 = k.substr(24, 10), f3 = k.substr(34, 10);
    const std::string linha = f1.substr(0, 5) + "." + f1.substr(5) + std::to_string(RefModulo10(f1)) + " " +
                              f2.substr(0, 5) + "." + f2.substr(5) + std::to_string(RefModulo10(f2)) + " " +
                              f3.substr(0, 5) + "." + f3.substr(5) + std::to_string(RefModulo10(f3)) + " " +
                              k.substr(4, 1) + " " + k.substr(5, 14);
    EXPECT_EQ(c.linhaDigitavel, linha);
    EXPECT_EQ(c.nossoNumero, caso.nossoNumero);
    EXPECT_EQ(c.agenciaCodigo, caso.agenciaCodigo);
  }
}

TEST(DigitosBoleto, BancoSemLeiauteOuCampoForaDaRegra) {
  // 341, 33 and 748 have a charge type in the number table but no layout, so being known there is
  // not enough to calculate a boleto.
  for (int n : {341, 33, 748, 999}) {
    pb::TZORoBoleto b = Componente(n);
    EXPECT_EQ(MensagemDe([&] { (void)b.Calcular(TituloSimples(n)); }),
              "Banco " + std::to_string(n) + " sem leiaute de boleto/remessa disponível.");
  }
  // Each case spoils one field of input that is otherwise accepted, so the message can only come
  // from that field. For bank 1, for instance, agreements of six and seven digits work and five
  // digits do not.
  struct Caso { int banco; std::function<void(pb::TZORoBoleto&, pb::TTitulo&)> mudar; std::string trecho; };
  const Caso casos[] = {
      {1, [](auto& b, auto&) { b.Cedente.Convenio = "12345"; }, "Convênio do Banco do Brasil"},
      {1, [](auto&, auto& t) { t.NossoNumero = "12345678901"; }, "Nosso número com mais de 10"},
      {756, [](auto&, auto& t) { t.NossoNumero = "12345678"; }, "Nosso número com mais de 7"},
      {104, [](auto& b, auto&) { b.Cedente.Convenio = "1234567"; }, "Código do beneficiário"},
      {237, [](auto&, auto& t) { t.Carteira = "9A"; }, "Carteira"},
      {237, [](auto&, auto& t) { t.Vencimento = vx::TDate(); }, "sem data de vencimento"},
  };
  for (const auto& c : casos) {
    pb::TZORoBoleto b = Componente(c.banco);
    pb::TTitulo t = TituloSimples(c.banco);
    c.mudar(b, t);
    // If nothing is raised the text is empty and the search fails, so a missing refusal is caught
    // too.
    EXPECT_NE(MensagemDe([&] { (void)b.Calcular(t); }).find(c.trecho), std::string::npos) << c.trecho;
  }
}

TEST(DigitosBoleto, TabelasDeTipoDeBancoEDeInstrucao) {
  using T = pb::TTipoCobranca;
  const std::pair<int, T> bancos[] = {
      {1, T::cobBancoDoBrasil},     {3, T::cobBancoDaAmazonia}, {4, T::cobBancoDoNordeste}, {21, T::cobBanestes},
      {33, T::cobSantander},        {41, T::cobBanrisul},       {47, T::cobBanese},         {70, T::cobBRB},
      {85, T::cobBancoCECRED},      {91, T::cobUnicredRS},      {97, T::cobCrediSIS},       {99, T::cobUniprime},
      {104, T::cobCaixaEconomica},  {237, T::cobBradesco},      {341, T::cobItau},          {389, T::cobBancoMercantil},
      {399, T::cobHSBC},            {422, T::cobBancoSafra},    {748, T::cobSicred},        {756, T::cobBancoob},
  };
  for (const auto& [n, t] : bancos) EXPECT_EQ(pb::TipoCobrancaPorNumero(n), t) << n;
  for (int n : {0, 2, 100, 336}) EXPECT_FALSE(pb::TipoCobrancaPorNumero(n)) << n;

  using O = pb::TTipoOcorrencia;
  // Only the first two characters count, so a description may follow the code. A single digit or a
  // leading blank finds nothing, and neither do 03 and 10.
  EXPECT_EQ(pb::TipoOcorrenciaPorCodigo("09"), O::toRemessaProtestar);
  EXPECT_EQ(pb::TipoOcorrenciaPorCodigo("09 - Protestar"), O::toRemessaProtestar);
  EXPECT_EQ(pb::TipoOcorrenciaPorCodigo("18"), O::toRemessaSustarProtesto);
  EXPECT_EQ(pb::TipoOcorrenciaPorCodigo("31xyz"), O::toRemessaOutrasAlteracoes);
  for (const char* c : {"", "9", "03", "10", " 01"}) EXPECT_FALSE(pb::TipoOcorrenciaPorCodigo(c)) << c;
}
