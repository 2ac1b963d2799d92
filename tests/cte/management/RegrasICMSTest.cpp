// The CST's rules on a CT-e's ICMS without a window: what each CST of the
// entry form asks of its fields, the rate the CT-e takes for each way the CST
// comes to be set, rates to two decimals, and what the save and the check
// before sending refuse in a CT-e's ICMS.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cte/management/core/TRegrasICMSCTe.h"

namespace {

using cte::gestao::TRegrasICMSCTe;
using T = TRegrasICMSCTe::TTributacao;
using M = TRegrasICMSCTe::TMomento;

TEST(RegrasICMS, CamposPorCST) {
  struct Caso {
    const char* cst;
    T tributacao;
    bool reducao, reducaoObrigatoria, credito, retido;
  };
  const Caso casos[] = {
      {"00 - Tributação Normal ICMS", T::Tributada, false, false, false, false},
      {"20 - Tributação Com BC Reduzida do ICMS", T::Tributada, true, true, false, false},
      // The retained figures are the clerk's: only here.
      {"60 - ICMS Cobrado por Substituição Tributária", T::Tributada, false, false, true, true},
      {"90 - ICMS Outros", T::Tributada, true, false, true, false},
      // The other-state group has no vCred: no credit to type.
      {"90 - ICMS Outra UF", T::Tributada, true, false, false, false},
      {"40 - ICMS Isenção", T::SemICMS, false, false, false, false},
      {"41 - ICMS Não Tributada", T::SemICMS, false, false, false, false},
      {"51 - ICMS Diferido", T::SemICMS, false, false, false, false},
      {"90 - ICMS Simples Nacional", T::SemICMS, false, false, false, false},
      // Only the form's own texts: a bare code or a blank is none of them.
      {"00", T::Desconhecida, false, false, false, false},
      {"", T::Desconhecida, false, false, false, false},
  };
  for (const auto& c : casos) {
    const auto r = TRegrasICMSCTe::Regra(c.cst);
    EXPECT_EQ(r.tributacao, c.tributacao) << c.cst;
    EXPECT_EQ(r.reducao, c.reducao) << c.cst;
    EXPECT_EQ(r.reducaoObrigatoria, c.reducaoObrigatoria) << c.cst;
    EXPECT_EQ(r.credito, c.credito) << c.cst;
    EXPECT_EQ(r.retido, c.retido) << c.cst;
  }
}

TEST(RegrasICMS, AliquotaPorMomento) {
  const std::string normal = "00 - Tributação Normal ICMS", isenta = "40 - ICMS Isenção";
  struct Caso {
    const std::string& cst;
    M momento;
    std::optional<double> atual;
    std::optional<double> esperada;
  };
  const Caso casos[] = {
      // Chosen by the clerk: the default, or 0 without ICMS, whatever was there.
      {normal, M::Escolhido, 7.0, 12.0},
      {normal, M::Escolhido, std::nullopt, 12.0},
      {isenta, M::Escolhido, 7.0, 0.0},
      // Opened: only a CT-e without a rate takes one.
      {normal, M::Aberto, std::nullopt, 12.0},
      {normal, M::Aberto, 7.0, std::nullopt},
      {normal, M::Aberto, 0.0, std::nullopt},
      {isenta, M::Aberto, std::nullopt, 0.0},
      {isenta, M::Aberto, 5.0, std::nullopt},
      // The default moved (CFOP, taker): a taxed CT-e follows it.
      {normal, M::PadraoAlterado, 7.0, 12.0},
      {isenta, M::PadraoAlterado, 0.0, std::nullopt},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TRegrasICMSCTe::Aliquota(c.cst, c.momento, c.atual, 12.0), c.esperada)
        << c.cst << " " << static_cast<int>(c.momento);
  for (M m : {M::Escolhido, M::Aberto, M::PadraoAlterado})
    EXPECT_EQ(TRegrasICMSCTe::Aliquota("", m, std::nullopt, 12.0), std::nullopt) << "an unknown CST changes nothing";
}

TEST(RegrasICMS, PercentualComDuasCasas) {
  const struct {
    double digitado, esperado;
  } casos[] = {{12.345, 12.35}, {12.344, 12.34}, {12.3449, 12.34}, {7, 7}, {0.004, 0}, {0.005, 0.01},
               {99.995, 100}, {-5.555, -5.56}, {150, 150},
               // Pasted far beyond any percentage: left for the range to refuse, never thrown at.
               {1e30, 1e30}, {-1e30, -1e30}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(TRegrasICMSCTe::Percentual(c.digitado), c.esperado) << c.digitado;
  // The tax of the rounded rate: 1000 at 12,345 % is 123,50, as pICMS 12.35 reads.
  EXPECT_DOUBLE_EQ(TRegrasICMSCTe::ValorDaBase(1000, 12.345), 123.5);
  EXPECT_DOUBLE_EQ(TRegrasICMSCTe::ValorDaBase(1000, 12), 120);
  EXPECT_DOUBLE_EQ(TRegrasICMSCTe::ValorDaBase(333.33, 17), 56.67);
}

TEST(RegrasICMS, RecusaDaAliquota) {
  const std::optional<double> nenhuma;
  struct Caso {
    std::optional<double> aliquota;
    bool obrigatoria;
    const char* recusa;
  };
  const Caso casos[] = {
      {nenhuma, true, "% ICMS Padrão Não Informado"}, {0.0, true, "% ICMS Padrão Não Informado"},
      {0.004, true, "% ICMS Padrão Não Informado"},   {nenhuma, false, ""},
      {0.0, false, ""},                                {0.004, false, "% ICMS Padrão deve estar entre 0,01 e 100,00"},
      {0.01, true, ""},                                {100.0, true, ""},
      {100.004, true, ""},                             {100.01, false, "% ICMS Padrão deve estar entre 0,01 e 100,00"},
      {150.0, true, "% ICMS Padrão deve estar entre 0,01 e 100,00"},
      {-5.0, false, "% ICMS Padrão deve estar entre 0,01 e 100,00"},
      {1e30, true, "% ICMS Padrão deve estar entre 0,01 e 100,00"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TRegrasICMSCTe::RecusaAliquota("% ICMS Padrão", c.aliquota, c.obrigatoria), c.recusa)
        << (c.aliquota ? *c.aliquota : -1) << " " << c.obrigatoria;
}

TEST(RegrasICMS, RecusaPorCST) {
  const std::string normal = "00 - Tributação Normal ICMS", reduzida = "20 - Tributação Com BC Reduzida do ICMS",
                    outros = "90 - ICMS Outros", outraUF = "90 - ICMS Outra UF",
                    st = "60 - ICMS Cobrado por Substituição Tributária";
  const std::optional<double> nenhuma;
  struct Caso {
    const std::string& cst;
    TRegrasICMSCTe::TValores icms;  // rate, reduction, base, value
    const char* recusa;
  };
  const Caso casos[] = {
      {normal, {12.0, 0.0, 1000, 120}, ""},
      // A taxed CST at 0 % is one without a rate, under every taxed CST.
      {normal, {nenhuma, 0.0, 1000, 0}, "% ICMS Não Informado"},
      {normal, {0.0, 0.0, 1000, 0}, "% ICMS Não Informado"},
      {reduzida, {0.0, 10.0, 900, 0}, "% ICMS Não Informado"},
      {outros, {0.0, 0.0, 1000, 0}, "% ICMS Não Informado"},
      {outraUF, {0.0, 0.0, 1000, 0}, "% ICMS Não Informado"},
      {st, {0.0, 0.0, 1000, 0}, "% ICMS Não Informado"},
      // Out of range.
      {normal, {150.0, 0.0, 1000, 1500}, "% ICMS deve estar entre 0,01 e 100,00"},
      {normal, {-5.0, 0.0, 1000, -50}, "% ICMS deve estar entre 0,01 e 100,00"},
      {normal, {100.0, 0.0, 1000, 1000}, ""},
      // Three decimals: the document's 12.35 % of 1000 is 123,50, not 123,45.
      {normal, {12.345, 0.0, 1000, 123.5}, ""},
      {normal, {12.345, 0.0, 1000, 123.45}, "Valor ICMS (123,45) não confere com Base ICMS × % ICMS (123,50)"},
      // Reductions where they are open: [0, 100), and above 0 under CST 20.
      {reduzida, {12.0, 100.0, 0, 0}, "% Redução deve estar entre 0,00 e 99,99"},
      {reduzida, {12.0, 150.0, 0, 0}, "% Redução deve estar entre 0,00 e 99,99"},
      {outros, {12.0, -1.0, 1000, 120}, "% Redução deve estar entre 0,00 e 99,99"},
      {outraUF, {12.0, 100.0, 0, 0}, "% Redução deve estar entre 0,00 e 99,99"},
      {reduzida, {12.0, 0.0, 1000, 120}, "% Redução Não Informado"},
      {reduzida, {12.0, nenhuma, 1000, 120}, "% Redução Não Informado"},
      {reduzida, {12.0, 99.99, 0.1, 0.01}, ""},
      {outros, {12.0, nenhuma, 1000, 120}, ""},
      // CST 00 has no reduction to type: what stands there is not its business.
      {normal, {12.0, 150.0, 1000, 120}, ""},
      // CST 60: the retained value agrees with base × rate to the cent.
      {st, {12.0, 0.0, 1000, 120}, ""},
      {st, {12.0, 0.0, 1000, 120.01}, ""},
      {st, {12.0, 0.0, 1000, 119.98}, "Valor ICMS (119,98) não confere com Base ICMS × % ICMS (120,00)"},
      // A taxed CST on a base of nothing, whatever the value: never sent, under every taxed CST.
      {st, {12.0, 0.0, 0, 120}, "Base ICMS Não Informado"},
      {st, {12.0, 0.0, 0, 0}, "Base ICMS Não Informado"},
      {st, {12.0, 0.0, 0.004, 0}, "Base ICMS Não Informado"},
      {normal, {12.0, 0.0, 0, 0}, "Base ICMS Não Informado"},
      {reduzida, {12.0, 10.0, 0, 0}, "Base ICMS Não Informado"},
      {outros, {12.0, nenhuma, 0, 0}, "Base ICMS Não Informado"},
      {outraUF, {12.0, 0.0, 0, 0}, "Base ICMS Não Informado"},
      {st, {12.0, 0.0, -100, -12}, "Base ICMS não pode ser negativa"},
      // The program computes the value of the other CSTs: it is the tax of the
      // base's cents exactly, as the document writes both.
      {normal, {12.0, 0.0, 1000, 120.01}, "Valor ICMS (120,01) não confere com Base ICMS × % ICMS (120,00)"},
      {normal, {12.0, 0.0, 100.455, 12.05}, "Valor ICMS (12,05) não confere com Base ICMS × % ICMS (12,06)"},
      {normal, {12.0, 0.0, 100.455, 12.06}, ""},
      {outraUF, {12.0, 0.0, 1000, 119.99}, "Valor ICMS (119,99) não confere com Base ICMS × % ICMS (120,00)"},
      {st, {12.0, 0.0, 100.455, 12.05}, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TRegrasICMSCTe::Recusa(c.cst, c.icms), c.recusa)
        << c.cst << " " << (c.icms.aliquota ? *c.icms.aliquota : -1) << " "
        << (c.icms.reducao ? *c.icms.reducao : -1) << " " << c.icms.base << " " << c.icms.valor;
  // Without ICMS, or a text that is none of the CSTs: nothing to refuse.
  for (const char* cst : {"40 - ICMS Isenção", "90 - ICMS Simples Nacional", ""})
    EXPECT_EQ(TRegrasICMSCTe::Recusa(cst, {nenhuma, nenhuma, 5, 7}), "") << cst;
}

}  // namespace
