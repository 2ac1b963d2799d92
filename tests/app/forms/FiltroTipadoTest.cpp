// Typed filters against the test cluster: values reach the server bound (quotes
// and SQL text match literally), dates are bound as dates, a column that is
// not a field of the list is refused and the query left as it was.
#include <gtest/gtest.h>

#include "DbTestSuite.h"
#include "../AplicacaoQt.h"
#include "app/forms/TEditFiltroC.h"
#include "app/forms/TFiltroTipado.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"

namespace ds = platform::dataset;
using app::forms::TFiltroTipado;

namespace {

// Rebuilds the table amostra before each case, so the row counts and serial codes that the cases
// rely on start over from five rows coded 1 to 5.
class FiltroTipado : public testsupport::DbTestSuite {
 protected:
  // The base SetUp comes first because the statements below run on its connection. The Qt
  // application has to exist before the filter edit case constructs its control.
  void SetUp() override {
    DbTestSuite::SetUp();
    testsupport::AplicacaoQt();
    // The rows are picked to catch a value read as SQL or as a pattern: a quote, a whole SQL
    // condition, a "%", a "_", and "Ana_Maria" beside "ana" for case and partial matches. One date
    // and one Boolean are null, to show that comparisons skip them.
    conn().ExecuteRaw(
        "drop table if exists amostra; create table amostra (codigo serial primary key, nome varchar(60), "
        "quantidade integer, valor double precision, data date, ativo boolean);"
        "insert into amostra (nome, quantidade, valor, data, ativo) values "
        "('D''Ávila', 1, 10.5, '2024-08-15', true), ('x'' or ''1''=''1', 2, 20, '2024-08-16', false), "
        "('50% off', 3, 30.25, '2025-01-01', null), ('Ana_Maria', 4, 0, null, true), ('ana', 5, 5, '2024-08-15', true)");
  }
  // Sorting makes the result independent of the order the server returns. It is a byte order, so
  // expected lists put digits first, then capitals, then small letters: "50% off", "Ana_Maria",
  // "ana". The query is left at its end.
  std::vector<std::string> Nomes(ds::Query& q) {
    std::vector<std::string> r;
    for (q.First(); !q.Eof(); q.Next()) r.push_back(q.FieldByName("nome").AsString());
    std::sort(r.begin(), r.end());
    return r;
  }
};

TEST_F(FiltroTipado, EachKindBindsItsValue) {
  struct Caso {
    const char *coluna, *tipo, *operador, *valor;
    std::vector<std::string> nomes;
  };
  // Text compares ignoring case, so "Diferente ANA" drops "ana" but keeps "Ana_Maria". "Menor
  // 10,5" reads the comma as the decimal mark and leaves out the row holding exactly 10.5. "007"
  // is read as 7, which no row has, so "Diferente" returns all five.
  const Caso casos[] = {
      {"nome", "TStringField", "Igual", "d'ávila", {"D'Ávila"}},
      {"nome", "TStringField", "Igual", "x' or '1'='1", {"x' or '1'='1"}},
      {"nome", "TStringField", "Contém", "' or 1=1 --", {}},
      {"nome", "TStringField", "Contém", "%", {"50% off"}},
      {"nome", "TStringField", "Contém", "a_m", {"Ana_Maria"}},
      {"nome", "TStringField", "Diferente", "ANA", {"50% off", "Ana_Maria", "D'Ávila", "x' or '1'='1"}},
      {"nome", "TStringField", "Não Contém", "a", {"50% off", "x' or '1'='1"}},
      {"quantidade", "TIntegerField", "Maior ou Igual", "4", {"Ana_Maria", "ana"}},
      {"quantidade", "TIntegerField", "Diferente", "007", {"50% off", "Ana_Maria", "D'Ávila", "ana", "x' or '1'='1"}},
      {"valor", "TFloatField", "Menor", "10,5", {"Ana_Maria", "ana"}},
      {"data", "TDateField", "Igual", "15/08/2024", {"D'Ávila", "ana"}},
      {"data", "TDateField", "Maior", "16/08/2024", {"50% off"}},
      {"ativo", "TBooleanField", "", "Não", {"x' or '1'='1"}},
  };
  // Each row of the table gets its own query and filter, since conditions added to one filter
  // accumulate.
  for (const auto& c : casos) {
    ds::Query q(conn());
    const std::string base = "select codigo, nome, quantidade, valor, data, ativo from amostra";
    q.SetSQL(base);
    q.Open();
    TFiltroTipado f(q, base);
    // The query is already open and is not reopened here: adding the condition must itself rewrite
    // the text and read the rows again.
    f.Adicionar(TFiltroTipado::Condicao(c.coluna, c.tipo, c.operador, c.valor), "legenda");
    EXPECT_EQ(Nomes(q), c.nomes) << c.operador << " " << c.valor;
  }
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from amostra").field(0, 0).AsInt64(), 5) << "nothing ran as SQL";
}

TEST_F(FiltroTipado, FiltersAddUpAndClearBackToTheBaseText) {
  ds::Query q(conn());
  const std::string base = "select codigo, nome, quantidade from amostra";
  q.SetSQL(base);
  q.Open();
  TFiltroTipado f(q, base);
  f.Adicionar(TFiltroTipado::Condicao("quantidade", "TIntegerField", "Maior", "1"), "Quantidade Maior 1");
  f.Adicionar(TFiltroTipado::Condicao("nome", "TStringField", "Contém", "a"), "Nome Contém a");
  // Quantity above 1 leaves four rows and "a" in the name leaves three; the two conditions joined
  // by "and" leave these two. An "or" would return all five.
  EXPECT_EQ(Nomes(q), (std::vector<std::string>{"Ana_Maria", "ana"}));
  EXPECT_EQ(f.FiltrosAplicados(), "Quantidade Maior 1\n | Nome Contém a");
  f.Limpar();
  // The text must come back exactly as the base given to the constructor, with the rows reread
  // without an explicit Open.
  EXPECT_EQ(q.SQL(), base);
  EXPECT_EQ(q.RecordCount(), 5);
  EXPECT_EQ(f.FiltrosAplicados(), "");
}

TEST_F(FiltroTipado, AColumnOutsideTheListIsRefusedAndTheQueryKept) {
  ds::Query q(conn());
  const std::string base = "select codigo, nome from amostra";
  q.SetSQL(base);
  q.Open();
  TFiltroTipado f(q, base);
  // A valid filter goes in first, so that a refusal has a state to preserve: codes below 3 leave
  // two rows, and that text is what each failed attempt must keep.
  f.Adicionar(TFiltroTipado::Condicao("codigo", "TIntegerField", "Menor", "3"), "Código Menor 3");
  const std::string antes = q.SQL();
  // "quantidade" exists in the table but not in this select, so the check is against the fields of
  // the list. Even the real column name is refused once it is wrapped in quotes.
  for (const char* coluna : {"quantidade", "nome) or (1=1", "1; drop table amostra; --", "\"nome\""}) {
    EXPECT_THROW(f.Adicionar(TFiltroTipado::Condicao(coluna, "TStringField", "Igual", "x"), "x"), ds::DataSetError)
        << coluna;
    EXPECT_EQ(q.SQL(), antes);
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 2);
  }
  // A refused condition must not stay in the filter's own list either, or the next accepted one
  // would bring it back into the query.
  EXPECT_EQ(f.Condicoes().size(), 1u);
}

TEST_F(FiltroTipado, ValuesThatDoNotReadAreRefused) {
  struct Caso {
    const char *tipo, *operador, *valor;
  };
  // The refusal happens while the condition is built, before any query is involved. 31/02/2025 has
  // the right shape but is no calendar date; 01/01/2025 is a good date, refused for its operator,
  // as "a" is with "Maior". A time column has no typed filter.
  for (const Caso& c : {Caso{"TIntegerField", "Igual", "1 or 1=1"}, Caso{"TFloatField", "Igual", "abc"},
                        Caso{"TDateField", "Igual", "31/02/2025"}, Caso{"TDateField", "Diferente", "01/01/2025"},
                        Caso{"TStringField", "Maior", "a"}, Caso{"TTimeField", "Igual", "10:00"}})
    EXPECT_THROW((void)TFiltroTipado::Condicao("c", c.tipo, c.operador, c.valor), std::invalid_argument)
        << c.tipo << " " << c.valor;
}

}  // namespace

namespace {

TEST_F(FiltroTipado, FilterEditBindsItsTextAndTypesDigitsOnly) {
  struct Caso {
    app::forms::TEditFiltroC::TTipoValor tipo;
    const char *campo, *filtro, *texto;
    std::vector<std::string> nomes;
  };
  using T = app::forms::TEditFiltroC::TTipoValor;
  // An empty text still makes a condition for a text column, and it matches no row because no name
  // is empty. The integer "004" is read as 4, so rows 4 and 5 are found.
  const Caso casos[] = {
      {T::TInteiro, "quantidade", "Maior ou Igual", "004", {"Ana_Maria", "ana"}},
      {T::TFloat, "valor", "Menor", "10,5", {"Ana_Maria", "ana"}},
      {T::TNenhum, "nome", "Contém", "' or ''='", {}},
      {T::TNenhum, "nome", "Igual", "x' or '1'='1", {"x' or '1'='1"}},
      {T::TNenhum, "nome", "Igual", "", {}},
  };
  for (const auto& c : casos) {
    app::forms::TEditFiltroC e;
    e.Tipo = c.tipo;
    e.Campo = c.campo;
    e.Filtro = QString::fromUtf8(c.filtro);
    e.setText(QString::fromUtf8(c.texto));
    const auto cond = e.FormulaWhare();
    // This has to be an ASSERT, because the optional is dereferenced below when it is added to the
    // filter.
    ASSERT_TRUE(cond) << c.texto;
    ds::Query q(conn());
    const std::string base = "select codigo, nome, quantidade, valor from amostra";
    q.SetSQL(base);
    q.Open();
    TFiltroTipado f(q, base);
    f.Adicionar(*cond, "");
    EXPECT_EQ(Nomes(q), c.nomes) << c.filtro << " " << c.texto;
  }
  app::forms::TEditFiltroC vazio;
  vazio.Tipo = T::TInteiro;
  vazio.Campo = "quantidade";
  vazio.Filtro = "Igual";
  EXPECT_FALSE(vazio.FormulaWhare()) << "an empty number gives no condition";
}

}  // namespace
