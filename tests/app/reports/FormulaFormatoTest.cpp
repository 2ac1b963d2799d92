// The calculated-column evaluator, the pt-BR number formats and the row heights of the
// templates: tables of cases, no database.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "FerramentasPdf.h"
#include "app/reports/TAvaliadorFormula.h"
#include "app/reports/TFormatoRelatorio.h"
#include "app/reports/TModeloRelatorio.h"

using app::reports::TAvaliadorFormula;
using app::reports::TFormatoRelatorio;
using app::reports::TModeloRelatorio;

namespace {

// Columns offered to formulas: "Valor" 10,5; "Quantidade" 4; "Desconto" null.
std::optional<std::optional<double>> Coluna(std::string_view caption) {
  // Both sides pass through Chave, so a caption matches whatever its letter case, accented letters
  // included. Comparing the raw caption would fail the "VALOR" and "PREÇO ÚNICO" cases.
  const std::string k = TAvaliadorFormula::Chave(caption);
  if (k == TAvaliadorFormula::Chave("Valor")) return std::optional<double>(10.5);
  if (k == TAvaliadorFormula::Chave("Quantidade")) return std::optional<double>(4);
  if (k == TAvaliadorFormula::Chave("Preço Único")) return std::optional<double>(2);
  // The two optional levels differ: a filled outer one holding nothing is an offered column whose
  // value is null, while the nullopt below means no such column. Avaliar gives no value for
  // either, but Valida accepts the first and refuses the second.
  if (k == TAvaliadorFormula::Chave("Desconto")) return std::optional<double>();
  return std::nullopt;
}

TEST(AvaliadorFormula, ReadsArithmeticAndCaptions) {
  struct Caso {
    const char* formula;
    std::optional<double> esperado;
  } casos[] = {
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 / 4", 2.5},
      {"-3 + 5", 2},
      {"--3", 3},
      {"2 - -1", 3},
      {"1.25 * 4", 5},
      {"\"Valor\" * \"Quantidade\"", 42},
      {"\"VALOR\" * \"quantidade\"", 42},      // captions match ignoring case
      {"\"PREÇO ÚNICO\" + 1", 3},               // accented letters too
      {"\"Valor\" - 0.5", 10},
      {"\"Desconto\" + 1", std::nullopt},       // a null operand empties the cell
      {"\"Frete\" + 1", std::nullopt},          // a caption of no offered column
      {"1 / 0", std::nullopt},                  // division by zero
      {"\"Valor\" / (\"Quantidade\" - 4)", std::nullopt},
      {"1 +", std::nullopt},
      {"(1 + 2", std::nullopt},
      {"1 2", std::nullopt},
      {"1,5 + 1", std::nullopt},                // decimals are written with "."
      {"sum(1)", std::nullopt},                 // nothing of any expression language
      {"1; drop table relatorio", std::nullopt},
      {"\"Valor", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : casos) {
    const auto v = TAvaliadorFormula::Avaliar(c.formula, Coluna);
    // ASSERT leaves the test on a mismatch, so *c.esperado below is read only when both sides hold
    // a number.
    ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.formula;
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.esperado) << c.formula;
    }
  }
}

TEST(AvaliadorFormula, HostileTextsEndWithoutValue) {
  // Deep nesting and unary chains stop at the depth bound instead of exhausting the stack.
  EXPECT_FALSE(TAvaliadorFormula::Avaliar(std::string(500, '(') + "1" + std::string(500, ')'), Coluna));
  // Nine hundred signs cancel in pairs, so the text is well formed and would give 1; a limit
  // refuses it, not the syntax.
  EXPECT_FALSE(TAvaliadorFormula::Avaliar(std::string(900, '-') + "1", Coluna));
  // Sixty levels must still evaluate, which keeps the depth bound from being set too low for
  // nested formulas.
  EXPECT_TRUE(TAvaliadorFormula::Avaliar(std::string(60, '(') + "1" + std::string(60, ')'), Coluna));
  // Longer than the stored column allows.
  std::string longa = "1";
  while (longa.size() <= TAvaliadorFormula::TamanhoMaximo) longa += "+1";
  // The loop builds a well-formed sum that ends one or two characters past TamanhoMaximo, so only
  // its length can refuse it.
  EXPECT_FALSE(TAvaliadorFormula::Avaliar(longa, Coluna));
  // Validation ignores values but not captions.
  EXPECT_TRUE(TAvaliadorFormula::Valida("\"Desconto\" / 0", Coluna));
  // "Desconto" / 0 is valid above because the column is offered, though evaluating it gives
  // nothing. "Frete" fails because Coluna returns nullopt for it.
  EXPECT_FALSE(TAvaliadorFormula::Valida("\"Frete\" * 2", Coluna));
}

TEST(FormatoRelatorio, FormatsAsTheDesignerNamesThem) {
  struct Caso {
    double valor;
    const char* formato;
    // Empty when the format name is not one that Formatar knows; "Nenhuma" counts among those.
    std::optional<std::string> texto;
  } casos[] = {
      {1234.56, "2 Casas Decimais", "1234,56"},
      {1234.56, "4 Casas Decimais", "1234,5600"},
      {1234.56, "R$ 2 Casas Decimais", "R$ 1.234,56"},
      {1234.56, "R$ 4 Casas Decimais", "R$ 1.234,5600"},
      {1234567.891, "R$ 2 Casas Decimais", "R$ 1.234.567,89"},
      {0.005, "2 Casas Decimais", "0,01"},
      {-1234.5, "R$ 2 Casas Decimais", "-R$ 1.234,50"},
      {-0.001, "2 Casas Decimais", "0,00"},
      {-0.001, "R$ 2 Casas Decimais", "R$ 0,00"},
      {12, "Nenhuma", std::nullopt},
      {12, "Outra", std::nullopt},
  };
  // The sign is settled after rounding: -0.001 with two decimals becomes "0,00" without a minus,
  // while -1234.5 puts the minus before "R$". Only the "R$" formats group thousands.
  for (const auto& c : casos) EXPECT_EQ(TFormatoRelatorio::Formatar(c.valor, c.formato), c.texto) << c.formato;
}

TEST(ModeloRelatorio, BandHeightsFollowTheFontSize) {
  fxtest::AppQt();
  struct Caso {
    int tamanho;
    // Line height is proportional to the font size, about 1.7007874 units for each unit of size:
    // size 12 gives 20.409448824.
    double linha;
  } casos[] = {{10, 17.00787402}, {12, 20.409448824}, {8, 13.606299216}};
  for (const auto& c : casos) {
    EXPECT_NEAR(TModeloRelatorio::AlturaLinha(c.tamanho), c.linha, 1e-9) << c.tamanho;
    // Each case gets a new report, so heights set for one font size cannot carry over to the next.
    auto r = TModeloRelatorio::Criar(false, {"T", "E", {}});
    TModeloRelatorio::AjustarAlturas(*r, TModeloRelatorio::AlturaLinha(c.tamanho), true);
    // The page header is one line plus 4 units, so size 10 gives 21.00787402. The three bands
    // checked next are exactly one line high.
    EXPECT_NEAR(r->Banda("PageHeader1").altura, c.linha + 4, 1e-9);
    EXPECT_NEAR(r->Banda("MasterData1").altura, c.linha, 1e-9);
    EXPECT_NEAR(r->Banda("Footer1").altura, c.linha, 1e-9);
    EXPECT_NEAR(r->Banda("PageFooter1").altura, c.linha, 1e-9);
    // The title band keeps its height at every font size.
    EXPECT_NEAR(r->Banda("ReportTitle1").altura, 64.2519685, 1e-9);
  }
  // Zero tolerance demands the exact double here, where the loop accepts a difference of 1e-9.
  EXPECT_NEAR(TModeloRelatorio::AlturaLinha(10), 17.00787402, 0);
}

}  // namespace
