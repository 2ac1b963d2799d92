// The references between the registers over a database that already broke
// them: the update that brings the keys lists the rows pointing at nothing
// (and deletes none), leaves their keys NOT VALID while still refusing new
// broken rows, and validates each key at a later update once its rows are
// mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TestDatabase.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace {

namespace db = platform::db;
using app::TAtualizacaoBanco;

// The first three keys get a broken row in the first test and must stay unvalidated; the last two
// get none and must be validated at once. The names must match the constraints in the schema
// scripts, as Validadas looks each one up by name.
const char* const kChaves[] = {"participante_codcidade_fkey", "cte_codtomador_fkey", "livrocaixa_codplanoconta_fkey",
                               "cte_codcidadeinicioprestacao_fkey", "banco_codcidade_fkey"};

class Referencias : public ::testing::Test {
 protected:
  // Skipping here returns before base and conn are set, and the test body is then not run, so the
  // tests can use both without checking for null.
  void SetUp() override {
    if (!testsupport::TestDatabase::Available()) GTEST_SKIP() << testsupport::TestDatabase::SkipReason();
    base = std::make_unique<testsupport::TestDatabase>("referencias");
    conn = base->Connect();
  }
  // Takes the first column of the first row, so it serves for counts as well as for "insert ...
  // returning". The statement has to return at least one row.
  std::int64_t Id(const std::string& sql) { return conn->ExecuteRaw(sql).field(0, 0).AsInt64(); }
  std::string N(std::int64_t v) { return std::to_string(v); }
  // Whether each key is validated.
  std::map<std::string, bool> Validadas() {
    std::map<std::string, bool> r;
    for (const char* k : kChaves)
      r[k] = conn->Execute("select convalidated from pg_constraint where conname = :k", {{"k", k}}).field(0, 0).AsBool();
    return r;
  }
  // Runs the full list of scripts, unlike the tests that pass a shortened list to the constructor.
  // It uses EXPECT because the ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  TAtualizacaoBanco::Resultado Atualizar() {
    const auto r = TAtualizacaoBanco().AtualizaBanco(base->params(), programa.alerta);
    EXPECT_TRUE(r.concluido) << r.erro;
    return r;
  }
  testsupport::ProgramaTemporario programa{"referencias"};
  std::unique_ptr<testsupport::TestDatabase> base;
  // Declared after base so that it is destroyed first: the connection is closed before its
  // database goes away.
  std::unique_ptr<db::Connection> conn;
};

TEST_F(Referencias, BrokenRowsAreListedKeptAndTheirKeysValidatedOnceMended) {
  // The database as it was before the script that brings the keys.
  const auto& todos = app::ScriptsEsquema();
  // The script is found by the name of a key it creates, not by its position, so scripts added
  // before or after it do not disturb the test.
  const auto script = std::find_if(todos.begin(), todos.end(), [](std::string_view s) {
    return s.find("participante_codcidade_fkey") != std::string_view::npos;
  });
  // Without this check, a missing name would select all the scripts as the old schema, and the
  // test would no longer begin before the keys.
  ASSERT_NE(script, todos.end());
  // The end of the range is exclusive: every script before the one with the keys, but not that
  // one.
  const std::vector<std::string_view> antes(todos.begin(), script);
  ASSERT_TRUE(TAtualizacaoBanco(antes).AtualizaBanco(base->params(), programa.alerta).concluido);

  const auto sp = Id("select codcidade from cidade where codigomunicipio = 3550308");
  // No key exists yet, so the database accepts a city that is not there. 999999 must remain in the
  // row after the update.
  const auto semCidade = Id("insert into participante (razaossocialnome, codcidade) values ('Cidade Apagada', 999999) "
                            "returning codparticipante");
  const auto zero = Id("insert into participante (razaossocialnome, codcidade) values ('Importado Sem Cidade', 0) "
                       "returning codparticipante");
  const auto paulistano = Id("insert into participante (razaossocialnome, codcidade) values ('Paulistano', " + N(sp) +
                             ") returning codparticipante");
  // Only codtomador points at nothing; the other two references are good. One table thus has a key
  // that must wait and a key that can be validated.
  const auto cte = Id("insert into cte (numerocte, codtomador, codremetente, codcidadeinicioprestacao) values (1, 888888, " +
                      N(paulistano) + ", " + N(sp) + ") returning codcte");
  const auto lancamento = Id("insert into livrocaixa (codplanoconta, valor) values (777, 10) returning codlivrocaixa");

  // Drops what the preparation may have recorded, so the later check for no messages speaks of
  // this update alone.
  programa.alerta.Limpar();
  const auto r = Atualizar();
  EXPECT_EQ(r.comandosComFalha, 0) << programa.LerLog();
  // An ASSERT, because the entries are read by index below and a shorter list would be read past
  // its end.
  ASSERT_EQ(r.referenciasPendentes.size(), 3u);
  // The order matters: entries are compared by index, with the tables in alphabetical order. In
  // the log only their presence is checked.
  const std::vector<std::string> listadas = {"cte: codcte " + N(cte) + ", codtomador 888888",
                                             "livrocaixa: codlivrocaixa " + N(lancamento) + ", codplanoconta 777",
                                             "participante: codparticipante " + N(semCidade) + ", codcidade 999999"};
  const std::string log = programa.LerLog();
  for (std::size_t i = 0; i < listadas.size(); ++i) {
    EXPECT_NE(r.referenciasPendentes[i].find(listadas[i]), std::string::npos) << r.referenciasPendentes[i];
    EXPECT_NE(log.find(listadas[i]), std::string::npos) << "logged: " << listadas[i];
  }
  // Just one row is counted for participante, so the row holding 0 is not reported as broken.
  EXPECT_NE(r.referenciasPendentes[2].find("1 registro aponta para o que não existe em cidade"), std::string::npos);
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "nothing is shown";
  // Compares the whole map. The two keys of cte differ, which shows that validation is decided for
  // each key and not for each table.
  EXPECT_EQ(Validadas(), (std::map<std::string, bool>{{"participante_codcidade_fkey", false},
                                                      {"cte_codtomador_fkey", false},
                                                      {"livrocaixa_codplanoconta_fkey", false},
                                                      {"cte_codcidadeinicioprestacao_fkey", true},
                                                      {"banco_codcidade_fkey", true}}));
  // Nothing deleted; a 0 was only ever "no city".
  EXPECT_EQ(Id("select count(*) from participante"), 3);
  EXPECT_EQ(Id("select codcidade from participante where codparticipante = " + N(semCidade)), 999999);
  // The 0 has become null, and a null reference is not checked by a foreign key, so this row does
  // not hold its key back.
  EXPECT_TRUE(conn->ExecuteRaw("select codcidade is null from participante where codparticipante = " + N(zero))
                  .field(0, 0)
                  .AsBool());
  EXPECT_EQ(Id("select count(*) from cte"), 1);
  EXPECT_EQ(Id("select count(*) from livrocaixa"), 1);

  // Unvalidated, the key still refuses a new row that points at nothing and
  // the delete of a row in use; a 0 written now is no city.
  try {
    conn->ExecuteRaw("insert into participante (razaossocialnome, codcidade) values ('Outra Apagada', 999998)");
    ADD_FAILURE() << "a new broken row was stored";
  } catch (const db::DbError& e) {
    // 23503 is PostgreSQL's code for a foreign key violation. NOT VALID only skips the check of
    // rows already stored; new rows, and deletes in the table pointed at, are still checked.
    EXPECT_EQ(e.sqlState(), "23503");
  }
  try {
    conn->ExecuteRaw("delete from cidade where codcidade = " + N(sp));
    ADD_FAILURE() << "a city in use was deleted";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.sqlState(), "23503");
  }
  // Plain SQL on the connection, so the change from 0 to null is made by the database itself,
  // whoever writes the row.
  EXPECT_TRUE(conn->ExecuteRaw("insert into participante (razaossocialnome, codcidade) values ('Zero Agora', 0) "
                               "returning codcidade is null")
                  .field(0, 0)
                  .AsBool());

  // Mended one at a time: each key is validated at the next update after its rows.
  conn->ExecuteRaw("update participante set codcidade = " + N(sp) + " where codparticipante = " + N(semCidade));
  const auto r2 = Atualizar();
  // No script is left to run, yet the mended key gets validated: that step must take place on
  // every update and not only along with new scripts.
  EXPECT_EQ(r2.scriptsExecutados, 0);
  EXPECT_EQ(r2.referenciasPendentes.size(), 2u);
  EXPECT_TRUE(Validadas()["participante_codcidade_fkey"]);
  EXPECT_FALSE(Validadas()["cte_codtomador_fkey"]);

  // No condition is needed, as the table holds a single row; the same goes for livrocaixa below.
  conn->ExecuteRaw("update cte set codtomador = " + N(paulistano));
  conn->ExecuteRaw("insert into planoconta (descicao, tipo) values ('Receitas', 'E')");
  conn->ExecuteRaw("update livrocaixa set codplanoconta = (select min(codplanoconta) from planoconta)");
  const auto r3 = Atualizar();
  EXPECT_TRUE(r3.referenciasPendentes.empty());
  for (const auto& [chave, validada] : Validadas()) EXPECT_TRUE(validada) << chave;
  // Looks at all foreign keys in the database, also those missing from kChaves.
  EXPECT_EQ(Id("select count(*) from pg_constraint where contype = 'f' and not convalidated"), 0);
}

TEST_F(Referencias, ANewDatabaseHasEveryKeyValidated) {
  const auto r = Atualizar();
  EXPECT_EQ(r.comandosComFalha, 0) << programa.LerLog();
  EXPECT_TRUE(r.referenciasPendentes.empty());
  EXPECT_EQ(Id("select count(*) from pg_constraint where contype = 'f' and not convalidated"), 0);
  // A lower bound, so that further tables may refer to cidade later. It also gives the check above
  // its meaning: a database with no foreign keys would have none unvalidated either.
  EXPECT_GE(Id("select count(*) from pg_constraint where contype = 'f' and confrelid = 'cidade'::regclass"), 6);
}

}  // namespace

namespace {

// A participant copied into the clients several times before each had one:
// the update keeps every client and what points at it, the oldest stays the
// participant's own, and from then on a second one linked is refused.
TEST_F(Referencias, ParticipanteCopiadoMaisDeUmaVezMantemOsClientesEOPrimeiroVinculado) {
  // Stops the schema just before the script that makes the link unique, as the first test does for
  // the keys, so that duplicates can still be stored.
  const auto& todos = app::ScriptsEsquema();
  const auto script = std::find_if(todos.begin(), todos.end(), [](std::string_view s) {
    return s.find("cliente_codparticipantecte_unico") != std::string_view::npos;
  });
  ASSERT_NE(script, todos.end());
  ASSERT_TRUE(TAtualizacaoBanco(std::vector<std::string_view>(todos.begin(), script))
                  .AtualizaBanco(base->params(), programa.alerta)
                  .concluido);
  const auto p = Id("insert into participante (razaossocialnome) values ('Duas Vezes') returning codparticipante");
  const auto outro = Id("insert into participante (razaossocialnome) values ('Uma Vez') returning codparticipante");
  // Filled in order of insertion, so copias[0] is the oldest client and copias[2] the newest. The
  // account receivable is tied to the newest, one that must lose its link.
  std::vector<std::int64_t> copias;
  for (int i = 0; i < 3; ++i)
    copias.push_back(Id("insert into cliente (razaosocialnome, codparticipantecte) values ('Duas Vezes', " + N(p) +
                        ") returning codcliente"));
  // A client linked only once, to show that the update leaves such links alone.
  const auto unico = Id("insert into cliente (razaosocialnome, codparticipantecte) values ('Uma Vez', " + N(outro) +
                        ") returning codcliente");
  (void)Id("insert into contasareceber (codcliente, valor) values (" + N(copias[2]) + ", 10) returning 1");

  const auto r = Atualizar();
  EXPECT_EQ(r.comandosComFalha, 0) << programa.LerLog();
  // Three copies and the single one: clearing the duplicates may remove links but no rows.
  EXPECT_EQ(Id("select count(*) from cliente"), 4);
  EXPECT_EQ(Id("select codcliente from cliente where codparticipantecte = " + N(p)), copias[0]);
  EXPECT_EQ(Id("select codcliente from cliente where codparticipantecte = " + N(outro)), unico);
  // The account still points at the client it was entered for and has not been moved to the oldest
  // copy.
  EXPECT_EQ(Id("select codcliente from contasareceber"), copias[2]);
  try {
    conn->ExecuteRaw("insert into cliente (razaosocialnome, codparticipantecte) values ('Outra', " + N(p) + ")");
    ADD_FAILURE() << "a second client linked to the participant was stored";
  } catch (const db::DbError& e) {
    // 23505 is PostgreSQL's code for a unique violation, so the refusal comes from the new
    // uniqueness rule and not from a foreign key.
    EXPECT_EQ(e.sqlState(), "23505");
  }
}

}  // namespace
