// The CT-e tables of the carried schema: their columns, types and defaults, what
// goes with a deleted CT-e, the number of a series taken once, and the one
// configuration row a new database starts with.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "BancoCTe.h"
#include "ColunasCTe.h"
#include "platform/db/DbError.h"

namespace {

// A column of information_schema in the notation of the expected table.
std::string Coluna(const platform::db::Result& r, int i) {
  // Fields are read by position, in the order of the select in ColunasTiposEPadroesDasTabelas:
  // name, type, length, precision, scale, default, nullable. Changing that select means changing
  // the indexes here.
  const std::string nome = r.field(i, 0).AsText();
  std::string tipo = r.field(i, 1).AsText();
  // A column without a default comes as SQL null and becomes an empty text, which further down
  // means that no default is written.
  const std::string padrao = r.field(i, 5).IsNull() ? std::string() : r.field(i, 5).AsText();
  if (tipo == "character varying")
    tipo = r.field(i, 2).IsNull() ? "varchar" : "varchar(" + r.field(i, 2).AsText() + ")";
  else if (tipo == "numeric")
    tipo = "numeric(" + r.field(i, 3).AsText() + "," + r.field(i, 4).AsText() + ")";
  else if (tipo == "timestamp without time zone")
    tipo = "timestamp";
  // PostgreSQL stores a serial as an integer whose default is nextval on a sequence. It returns
  // here because "serial" already implies the default and the not null that would otherwise be
  // added.
  if (tipo == "integer" && padrao.rfind("nextval(", 0) == 0) return nome + " serial";
  std::string linha = nome + " " + tipo;
  if (r.field(i, 6).AsText() == "NO") linha += " not null";
  if (!padrao.empty()) {
    std::string p = padrao;
    // PostgreSQL reports a text default with its cast, as in 'Normal'::character varying; the
    // casts are removed so that only 'Normal' is compared. The inner loop repeats until the cast
    // is no longer found, and ends because each erase shortens the text.
    for (const char* cast : {"::character varying", "::text", "::double precision", "::numeric"})
      for (size_t k = p.find(cast); k != std::string::npos; k = p.find(cast)) p.erase(k, std::string(cast).size());
    linha += " default " + p;
  }
  return linha;
}

class EsquemaCTe : public ctetest::BancoCTe {
 protected:
  // Gives only the series and the number, so every other column of cte must accept its default or
  // null; returns the new codcte.
  int NovoCTe(int numero, int serie) {
    return Id("insert into cte (codmodeloserie, numerocte) values (" + std::to_string(serie) + ", " +
              std::to_string(numero) + ") returning codcte");
  }
  // Works only for tables that have a codcte column; cte_cce_correcao, reached through its letter,
  // is counted directly.
  int Contar(const std::string& tabela, int codcte) {
    return Id("select count(*) from " + tabela + " where codcte = " + std::to_string(codcte));
  }
};

}  // namespace

TEST_F(EsquemaCTe, ColunasTiposEPadroesDasTabelas) {
  // Each table is compared as one text in ordinal order, so a column that moved fails just like
  // one whose type changed. A table that does not exist yields an empty text.
  for (const auto& [tabela, esperado] : ctetest::ColunasEsperadas()) {
    const auto r = conn().ExecuteRaw(
        "select column_name, data_type, character_maximum_length, numeric_precision, numeric_scale, "
        "column_default, is_nullable from information_schema.columns where table_schema = 'public' and "
        "table_name = '" + tabela + "' order by ordinal_position");
    std::string real;
    for (int i = 0; i < r.rowCount(); ++i) real += Coluna(r, i) + "\n";
    EXPECT_EQ(real, esperado) << tabela;
  }
}

TEST_F(EsquemaCTe, ExcluirOCTeLevaAsLinhasQueDependemDele) {
  const int c = NovoCTe(1, codSerie57);
  for (const char* t : {"ctenf", "cteoutrosvalores", "obscte", "cte_percurso", "cte_infdocref", "cte_seg", "xmlcte"})
    conn().ExecuteRaw(std::string("insert into ") + t + " (codcte) values (" + std::to_string(c) + ")");
  // The letter's own key is needed for its correction, which makes a chain of two steps: deleting
  // the CT-e removes the letter, and that removes the correction.
  const int carta = Id("insert into cte_cce (codcte) values (" + std::to_string(c) + ") returning codcte_cce");
  conn().ExecuteRaw("insert into cte_cce_correcao (codcte_cce, grupoalterado, campoalterado, valoralterado) values (" +
                    std::to_string(carta) + ", 'compl', 'xObs', 'novo')");

  conn().ExecuteRaw("delete from cte where codcte = " + std::to_string(c));
  for (const char* t : {"ctenf", "cteoutrosvalores", "obscte", "cte_percurso", "cte_infdocref", "cte_seg", "xmlcte",
                        "cte_cce"})
    EXPECT_EQ(Contar(t, c), 0) << t;
  EXPECT_EQ(Id("select count(*) from cte_cce_correcao"), 0) << "the corrections go with their letter";
}

TEST_F(EsquemaCTe, QuantidadesEDocumentosAnterioresNaoVaoComOCTe) {
  for (const char* t : {"qtdcargacet", "infodocanterior"}) {
    const int c = NovoCTe(0, codSerie57);
    conn().ExecuteRaw(std::string("insert into ") + t + " (codcte) values (" + std::to_string(c) + ")");
    // The foreign key refuses the delete while a dependent row exists, and the refusal leaves that
    // row in place. The delete succeeds further down only because the dependent row is removed
    // first.
    EXPECT_THROW(conn().ExecuteRaw("delete from cte where codcte = " + std::to_string(c)), platform::db::DbError) << t;
    EXPECT_EQ(Contar(t, c), 1) << t << ": the module deletes these rows itself, before the CT-e";
    conn().ExecuteRaw(std::string("delete from ") + t + " where codcte = " + std::to_string(c));
    conn().ExecuteRaw("delete from cte where codcte = " + std::to_string(c));
    EXPECT_EQ(Contar("cte", c), 0);
  }
}

TEST_F(EsquemaCTe, NumeroDaSerieSoUmaVezMasZeroQuantasVezesForem) {
  // Takes 17 in the first series. The same number is then refused there, both on insert and when
  // an unnumbered CT-e is updated to 17, yet accepted in the other series.
  NovoCTe(17, codSerie57);
  EXPECT_THROW(NovoCTe(17, codSerie57), platform::db::DbError);
  EXPECT_NO_THROW(NovoCTe(17, codSerie67)) << "another series has its own numbers";
  // Zero stands for "not numbered yet" and is outside the uniqueness rule, so one series can hold
  // several such CT-es at once.
  NovoCTe(0, codSerie57);
  EXPECT_NO_THROW(NovoCTe(0, codSerie57)) << "CT-es not yet numbered";
  const int c = NovoCTe(0, codSerie57);
  EXPECT_THROW(conn().ExecuteRaw("update cte set numerocte = 17 where codcte = " + std::to_string(c)),
               platform::db::DbError);
}

TEST_F(EsquemaCTe, IndicesDoCTe) {
  const auto r = conn().ExecuteRaw(
      "select indexdef from pg_indexes where schemaname = 'public' and tablename in ('cte', 'ctenf', 'qtdcargacet', "
      "'cteoutrosvalores', 'obscte', 'infodocanterior', 'cte_percurso', 'cte_infdocref', 'cte_seg', 'xmlcte', "
      "'cte_cce') order by indexdef");
  std::string todos;
  for (int i = 0; i < r.rowCount(); ++i) todos += r.field(i, 0).AsText() + "\n";
  // The searched text closes the parenthesis right after codcte, so an index with further columns
  // would not match. It relies on the wording PostgreSQL uses in indexdef.
  for (const char* t : {"ctenf", "qtdcargacet", "cteoutrosvalores", "obscte", "infodocanterior", "cte_percurso",
                        "cte_infdocref", "cte_seg", "xmlcte", "cte_cce"})
    EXPECT_NE(todos.find(std::string("ON public.") + t + " USING btree (codcte)"), std::string::npos) << t;
  // The series comes before the emission time; the same two columns in the other order would not
  // match.
  EXPECT_NE(todos.find("ON public.cte USING btree (codmodeloserie, datahoraemissao)"), std::string::npos) << todos;
  EXPECT_NE(todos.find("UNIQUE INDEX"), std::string::npos);
  // The search above would also accept an index limited by a WHERE clause; this rules that out for
  // xmlcte, whose index must cover all its rows.
  EXPECT_EQ(todos.find("xmlcte USING btree (codcte) WHERE"), std::string::npos);
}

TEST_F(EsquemaCTe, BancoNovoTemUmaConfiguracaoDeCTe) {
  // The row the scripts insert; the fixture empties and refills the table, so the
  // count is read from a fresh database.
  testsupport::TestDatabase novo("ctecfg");
  // Runs the update scripts on the empty database, which creates the tables and inserts the row.
  // The assertion after it stops the test with the script's error before anything is queried.
  const auto r = app::TAtualizacaoBanco().AtualizaBanco(novo.params(), programa.alerta);
  ASSERT_TRUE(r.concluido) << r.erro;
  auto c = novo.Connect();
  // Aggregates return one row even from an empty table, so the fields can be read before the count
  // is known. With a count of 1, each min is simply that row's value; bool_and does the same for
  // the boolean, which has no min in PostgreSQL.
  const auto linha = c->ExecuteRaw("select count(*), min(tipodanfe), min(formaemissao), bool_and(emailconseg), "
                                   "min(cclasstribpadraocte) from configuracaocte");
  EXPECT_EQ(linha.field(0, 0).AsInt32(), 1);
  EXPECT_EQ(linha.field(0, 1).AsText(), "Retrato");
  EXPECT_EQ(linha.field(0, 2).AsText(), "Normal");
  EXPECT_TRUE(linha.field(0, 3).AsBool());
  EXPECT_EQ(linha.field(0, 4).AsText(), "000001");
}
