// Filter, order and aggregate values: their SQL in both forms and dialects.
#include <gtest/gtest.h>

#include "EntidadesDao.h"
#include "framework/RTTIHelper.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TCampoValor.h"
#include "framework/dao/TvxRTTI.h"

using namespace vx;
using daotest::TItemT;
using daotest::TParticipanteT;

namespace {

// Dereferences the search result unchecked, so a test may only ask for properties that the type
// has.
const TPropriedade& Prop(const TvxTipo& t, const char* nome) { return *FindProperty(t, nome); }

// One filter value yields two kinds of SQL. The literal form writes the value into the text, and
// the parameter form writes a placeholder and appends the value to the list. Null tests and empty
// lists need no value, so both forms are the same for them.
TEST(CampoValor, LiteralAndParameterForms) {
  const auto& qtd = Prop(TItemT::VxTipo(), "qtd");
  const auto& nome = Prop(TItemT::VxTipo(), "nome");
  const auto& razao = Prop(TParticipanteT::VxTipo(), "razaosocial");
  const auto& cidade = Prop(TParticipanteT::VxTipo(), "codcidade");
  const auto& limite = Prop(TParticipanteT::VxTipo(), "limite");
  // A row pairs the filter with the property it is resolved against. pg selects the dialect: true
  // for PostgreSQL, false for MySQL.
  struct Caso {
    TCampoValor valor;
    const TPropriedade* prop;
    bool pg;
    std::string literal, parametro;
  };
  // The column comes from the property with its alias, so "QTD" still gives i.qtd. Property
  // metadata shapes the value: 0 turns into null for codcidade but stays 0 for qtd, and
  // razaosocial is cut to 10 characters. Halves round away from zero on the decimal value: 2.675,
  // stored slightly below that in binary, gives 2.68, and -1.005 gives -1.01. An empty list cannot
  // be written as "in ()", so it becomes 1=0 for twIn, matching no row, and 1=1 for twNotIn,
  // matching every row.
  const Caso casos[] = {
      {TCampoValor::New("QTD", 5, twIgual), &qtd, true, "i.qtd = 5", "i.qtd = :p_0"},
      {TCampoValor::New("qtd", 0, twIgual), &qtd, true, "i.qtd = 0", "i.qtd = :p_0"},
      {TCampoValor::New("codcidade", 0, twIgual), &cidade, true, "p.codcidade = null", "p.codcidade = :p_0"},
      {TCampoValor::New("qtd", 5, twDiferente), &qtd, false, "i.qtd <> 5", "i.qtd <> :p_0"},
      {TCampoValor::New("razaosocial", "abcdefghijklmno", twIgual), &razao, true, "p.razaosocial = 'abcdefghij'",
       "p.razaosocial = :p_0"},
      {TCampoValor::New("razaosocial", "d'x", twIgual), &razao, true, "p.razaosocial = 'd''x'", "p.razaosocial = :p_0"},
      {TCampoValor::New("limite", 2.5, twMaiorIgual), &limite, true, "p.limite >= 2.50", "p.limite >= :p_0"},
      {TCampoValor::New("limite", 2.675, twMaiorIgual), &limite, true, "p.limite >= 2.68", "p.limite >= :p_0"},
      {TCampoValor::New("limite", -1.005, twMenor), &limite, true, "p.limite < -1.01", "p.limite < :p_0"},
      {TCampoValor::New("nome", "ab", twLikeAll), &nome, true, "i.nome ilike '%ab%'", "i.nome ilike :p_0"},
      {TCampoValor::New("nome", "ab", twLikeAll), &nome, false, "i.nome like '%ab%'", "i.nome like :p_0"},
      {TCampoValor::New("nome", "ab", twLikeEnd), &nome, true, "i.nome ilike 'ab%'", "i.nome ilike :p_0"},
      {TCampoValor::New("nome", "ab", twLikeSemAcento), &nome, true, " remove_acento(i.nome) ilike remove_acento('ab') ",
       " remove_acento(i.nome) ilike remove_acento(:p_0) "},
      {TCampoValor::New("nome", "ab", twLikeSemAcento), &nome, false, "i.nome like 'ab'", "i.nome like :p_0"},
      {TCampoValor::New("nome", "ab", twLikeAllSemAcento), &nome, true,
       " remove_acento(i.nome) ilike remove_acento('%ab%')", " remove_acento(i.nome) ilike remove_acento(:p_0)"},
      {TCampoValor::New("nome", "12", twLikeAllOnlyNumber), &nome, true,
       "regexp_replace(i.nome, '[^0-9]*', '','g') ilike '%12%'", "regexp_replace(i.nome, '[^0-9]*', '','g') ilike :p_0"},
      {TCampoValor::New("nome", "12", twLikeEndOnlyNumber), &nome, false,
       "replace(replace(replace(replace(replace(replace(i.nome, '.', ''), '-', ''), '/', ''), ' ', ''), '(', ''), ')', "
       "'') like '12%'",
       "replace(replace(replace(replace(replace(replace(i.nome, '.', ''), '-', ''), '/', ''), ' ', ''), '(', ''), ')', "
       "'') like :p_0"},
      {TCampoValor::New("nome", "007", twIgualSemZeros), &nome, true,
       " trim(leading '0' from i.nome) = trim(leading '0' from '007') ",
       " trim(leading '0' from i.nome) = trim(leading '0' from :p_0) "},
      {TCampoValor::NewIsNull("nome"), &nome, true, "i.nome is null", "i.nome is null"},
      {TCampoValor::NewIsNotNull("nome"), &nome, false, "i.nome is not null", "i.nome is not null"},
      {TCampoValor::New("qtd", std::vector<int32_t>{3, 7}, twIn), &qtd, true, "i.qtd in (3, 7)",
       "i.qtd in (:p_0, :p_1)"},
      {TCampoValor::New("nome", std::vector<std::string>{"a'", "b"}, twNotIn), &nome, true, "i.nome not in ('a''', 'b')",
       "i.nome not in (:p_0, :p_1)"},
      {TCampoValor::New("qtd", std::vector<int32_t>{}, twIn), &qtd, true, "1=0", "1=0"},
      {TCampoValor::New("qtd", std::vector<int32_t>{}, twNotIn), &qtd, false, "1=1", "1=1"},
      {TCampoValor::New("qtd", true, twIgual), &qtd, true, "i.qtd = true", "i.qtd = :p_0"},
      {TCampoValor::New("qtd", true, twIgual), &qtd, false, "i.qtd = 1", "i.qtd = :p_0"},
      {TCampoValor::New("nome", TDateTime::Encode(2024, 3, 5, 10, 20, 30, 400), twMaior), &nome, true,
       "i.nome > '2024-03-05 10:20:30'", "i.nome > :p_0"},
      {TCampoValor::New("nome", TDate::Encode(2024, 3, 5), twMenor), &nome, true, "i.nome < '2024-03-05'",
       "i.nome < :p_0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(c.valor.GetWhere(c.pg, *c.prop, true), c.literal);
    // A new list for each row makes the numbering start again at p_0.
    TvxParams ps;
    EXPECT_EQ(c.valor.GetWhere(c.pg, *c.prop, true, ps), c.parametro);
  }
}

TEST(CampoValor, ParameterValuesAndTypes) {
  const auto& qtd = Prop(TItemT::VxTipo(), "qtd");
  const auto& nome = Prop(TItemT::VxTipo(), "nome");
  const auto& cidade = Prop(TParticipanteT::VxTipo(), "codcidade");
  const auto& limite = Prop(TParticipanteT::VxTipo(), "limite");
  struct Caso {
    TCampoValor valor;
    const TPropriedade* prop;
    TFieldType tipo;
    TVariant esperado;
  };
  // Wildcards belong to the bound value, not to the SQL, so twLikeAll binds "%ab%". An integer
  // under a like filter is bound as text: 12 becomes "%12%" with type ftString. A 0 that turns
  // into null keeps the integer type. Decimals are rounded before binding, and a date-time loses
  // its 400 milliseconds.
  const Caso casos[] = {
      {TCampoValor::New("qtd", 5, twIgual), &qtd, TFieldType::ftInteger, TVariant(5)},
      {TCampoValor::New("codcidade", 0, twIgual), &cidade, TFieldType::ftInteger, TVariant::Null()},
      {TCampoValor::New("nome", "ab", twLikeAll), &nome, TFieldType::ftString, TVariant("%ab%")},
      {TCampoValor::New("qtd", 12, twLikeAll), &qtd, TFieldType::ftString, TVariant("%12%")},
      {TCampoValor::New("nome", "ab", twLikeEnd), &nome, TFieldType::ftString, TVariant("ab%")},
      {TCampoValor::New("limite", 1.236, twIgual), &limite, TFieldType::ftFloat, TVariant(1.24)},
      {TCampoValor::New("limite", 2.675, twIgual), &limite, TFieldType::ftFloat, TVariant(2.68)},
      {TCampoValor::New("limite", 1.005, twIgual), &limite, TFieldType::ftFloat, TVariant(1.01)},
      {TCampoValor::New("nome", TDateTime::Encode(2024, 3, 5, 10, 20, 30, 400), twIgual), &nome,
       TFieldType::ftDateTime, TVariant(TDateTime::Encode(2024, 3, 5, 10, 20, 30))},
      {TCampoValor::New("nome", TDate::Encode(2024, 3, 5), twIgual), &nome, TFieldType::ftDate,
       TVariant(TDateTime::Encode(2024, 3, 5))},
  };
  for (const auto& c : casos) {
    TvxParams ps;
    c.valor.GetWhere(true, *c.prop, true, ps);
    // ASSERT guards the indexing below, which needs exactly one parameter.
    ASSERT_EQ(ps.size(), 1u);
    // The stored name has no colon; only the placeholder in the SQL carries it.
    EXPECT_EQ(ps[0].Nome, "p_0");
    EXPECT_EQ(ps[0].Tipo, c.tipo);
    EXPECT_EQ(ps[0].Valor, c.esperado) << c.valor.Nome();
  }
  // Names continue the list of the statement.
  TvxParams ps(2);
  // The list already holds two entries, so numbering goes on at p_2. This lets several filters add
  // to one statement without name clashes.
  EXPECT_EQ(TCampoValor::New("qtd", std::vector<int32_t>{3, 7}, twIn).GetWhere(true, qtd, true, ps),
            "i.qtd in (:p_2, :p_3)");
  EXPECT_EQ(ps[3].Valor, TVariant(7));
  // An empty list adds no parameter, so the size stays at the two initial entries plus the two
  // from the previous call.
  EXPECT_EQ(TCampoValor::New("qtd", std::vector<int32_t>{}, twIn).GetWhere(true, qtd, true, ps), "1=0");
  EXPECT_EQ(ps.size(), 4u);
}

TEST(CampoValor, GroupsOrderAndAggregates) {
  TvxRTTI pg(TItemT::VxTipo(), true);
  std::string s;
  TvxParams ps;
  // A filter on an unknown column is dropped without an error and uses up no number, so nome gets
  // p_1 and not p_2.
  pg.AddWhere({TCampoValor::New("qtd", 1, twIgual), TCampoValor::New("nada", 2, twIgual),
               TCampoValor::New("nome", "x", twIgual)},
              tAddOr, s, ps);
  EXPECT_EQ(s, "(i.qtd = :p_0 or i.nome = :p_1)");
  s.clear();
  // The parentheses are written even when no condition survives, so a caller can receive "()" from
  // a group of unknown columns.
  pg.AddWhere({TCampoValor::New("nada", 2, twIgual)}, tAddAnd, s, ps);
  EXPECT_EQ(s, "()");
  s.clear();
  // The aggregated column takes its own name as alias, so a result is read by the same name with
  // or without an aggregate.
  pg.FieldsSelect({TCampoAgrupado::New("qtd", TCATMin), TCampoAgrupado::New("nome", TCATNenhum)}, s);
  EXPECT_EQ(s, "min(i.qtd) as qtd, i.nome as nome ");
  s.clear();
  // Only columns without an aggregate go into the grouping: qtd is under min, which leaves nome.
  pg.GroupFields({TCampoAgrupado::New("qtd", TCATMin), TCampoAgrupado::New("nome", TCATNenhum)}, s);
  EXPECT_EQ(s, "i.nome ");
  EXPECT_EQ(TCampoOrder::NewRaw("i.qtd", tcoCrescente).Nome(), "i.qtd");
  // NewRaw checks the text when the order is created, so anything that is not a column name raises
  // before SQL is built from it. A qualified name such as i.qtd is accepted.
  EXPECT_THROW(TCampoOrder::NewRaw("qtd; drop table item", tcoCrescente), EvxColunaDesconhecida);
  s.clear();
  // A raw name is written as given, without the alias. The unknown column made with New is left
  // out silently instead of raising as NewRaw does.
  pg.FieldsOrder({TCampoOrder::NewRaw("qtd", tcoDecrescente), TCampoOrder::New("nada", tcoCrescente)}, s);
  EXPECT_EQ(s, "qtd desc ");
}

TEST(RowMapper, LiteralValues) {
  // The same entity is rendered for both dialects, PostgreSQL in pg and MySQL in my.
  TvxRTTI pg(TParticipanteT::VxTipo(), true), my(TParticipanteT::VxTipo(), false);
  TParticipanteT e;
  e.Razaosocial = "a'b\\c";
  e.Ativo = true;
  e.Limite = 3;
  e.Cadastro = TDateTime::Encode(2024, 1, 2, 3, 4, 5, 600);
  const auto& t = TParticipanteT::VxTipo();
  // Entity values are escaped differently from filter values: the quote becomes a space here,
  // while a filter doubles it. The backslash is doubled.
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "razaosocial"), e), "'a b\\\\c'");
  // PostgreSQL gets the boolean as quoted text and MySQL gets 1.
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "ativo"), e), "'true'");
  EXPECT_EQ(my.ValorLiteral(Prop(t, "ativo"), e), "1");
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "limite"), e), "3.00");
  // 1.005 is stored slightly below its decimal value, so rounding the binary number would give
  // 1.00. The expected 1.01 needs rounding on the decimal digits.
  e.Limite = 1.005;
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "limite"), e), "1.01");
  e.Limite = 2.675;
  EXPECT_EQ(pg.ValorVariant(Prop(t, "limite"), e).Valor, TVariant(2.68));
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "cadastro"), e), "'2024-01-02 03:04:05'");
  // Codcidade and obs were never assigned, and their unset values are written as null.
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "codcidade"), e), "null");
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "obs"), e), "null");
  // False is written as null for this property, not as 'false'.
  e.Ativo = false;
  // The text has 13 characters and the column takes 10, so the last three are cut, as in the
  // filters.
  e.Razaosocial = "0123456789abc";
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "ativo"), e), "null");
  EXPECT_EQ(pg.ValorLiteral(Prop(t, "razaosocial"), e), "'0123456789'");
  // The parameter path must drop the 600 milliseconds just as the literal path does, or the two
  // would store different moments.
  const TvxParam par = pg.ValorVariant(Prop(t, "cadastro"), e);
  EXPECT_EQ(par.Valor, TVariant(TDateTime::Encode(2024, 1, 2, 3, 4, 5))) << "whole seconds only";
}

}  // namespace
