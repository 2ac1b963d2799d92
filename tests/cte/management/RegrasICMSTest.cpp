// The CST's rules on a CT-e's ICMS without a window: what each CST of the
// entry form asks of its fields, the rate the CT-e takes for each way the CST
// comes to be set, and the save's refusal of a taxed CT-e without a rate.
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
    bool reducao, reducaoObrigatoria, credito;
  };
  const Caso casos[] = {
      {"00 - Tributação Normal ICMS", T::Tributada, false, false, false},
      {"20 - Tributação Com BC Reduzida do ICMS", T::Tributada, true, true, false},
      {"60 - ICMS Cobrado por Substituição Tributária", T::Tributada, false, false, true},
      {"90 - ICMS Outros", T::Tributada, true, false, true},
      {"90 - ICMS Outra UF", T::Tributada, true, false, true},
      {"40 - ICMS Isenção", T::SemICMS, false, false, false},
      {"41 - ICMS Não Tributada", T::SemICMS, false, false, false},
      {"51 - ICMS Diferido", T::SemICMS, false, false, false},
      {"90 - ICMS Simples Nacional", T::SemICMS, false, false, false},
      // Only the form's own texts: a bare code or a blank is none of them.
      {"00", T::Desconhecida, false, false, false},
      {"", T::Desconhecida, false, false, false},
  };
  for (const auto& c : casos) {
    const auto r = TRegrasICMSCTe::Regra(c.cst);
    EXPECT_EQ(r.tributacao, c.tributacao) << c.cst;
    EXPECT_EQ(r.reducao, c.reducao) << c.cst;
    EXPECT_EQ(r.reducaoObrigatoria, c.reducaoObrigatoria) << c.cst;
    EXPECT_EQ(r.credito, c.credito) << c.cst;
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

TEST(RegrasICMS, RecusaSemAliquota) {
  for (const char* cst : {"00 - Tributação Normal ICMS", "20 - Tributação Com BC Reduzida do ICMS", "90 - ICMS Outros",
                          "90 - ICMS Outra UF", "60 - ICMS Cobrado por Substituição Tributária"}) {
    EXPECT_EQ(TRegrasICMSCTe::Recusa(cst, std::nullopt), "% ICMS Não Informado") << cst;
    EXPECT_EQ(TRegrasICMSCTe::Recusa(cst, 0.0), "") << cst << ": a rate of 0 is a rate";
    EXPECT_EQ(TRegrasICMSCTe::Recusa(cst, 12.0), "") << cst;
  }
  for (const char* cst : {"40 - ICMS Isenção", "90 - ICMS Simples Nacional", ""})
    EXPECT_EQ(TRegrasICMSCTe::Recusa(cst, std::nullopt), "") << cst;
}

}  // namespace
