// Writes of the data-access object against the test cluster.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DaoFixture.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxDAO.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using namespace vx;
using daotest::TApelidoT;
using daotest::TItemT;
using daotest::TLargoT;
using daotest::TParticipanteT;

namespace {

// Writes entities and lists through the data-access object, then checks what the tables hold,
// mainly with raw SQL so that the check does not lean on the code under test. A test fills an
// entity or a list, hands it to an insert, update or delete, and queries the same connection
// afterwards. The rows of cidade put in by SetUp are referred to by number when a joined column is
// checked. The batch limit is static state shared by all data-access objects, so TearDown must put
// the default back before the next test runs.
class DaoEscrita : public daotest::DaoFixture {
 protected:
  void SetUp() override {
    DaoFixture::SetUp();
    // A skip raised in the base SetUp returns only from that function, so this one has to stop by
    // itself before it uses the connection.
    if (IsSkipped()) return;
    // On the freshly created table Curitiba gets code 1 and Santos code 2; the tests below use
    // these numbers as Codcidade.
    conn().ExecuteRaw("insert into cidade (nomecidade, uf) values ('Curitiba', 'PR'), ('Santos', 'SP')");
  }
  void TearDown() override {
    // Without this a limit of 60 or 14 set by one test would still hold in the next one.
    TvxDAOBase::DefineMaxParametrosPorLote(TvxDAOBase::kMaxParametrosPadrao);
    DaoFixture::TearDown();
  }
  // Builds n items numbered from zero: Itens(3, "velho") gives velho0, velho1 and velho2 with Qtd
  // 0, 1 and 2. Id keeps its default, so a caller that inserts without drawing keys must number
  // the rows first.
  static TvxEntidadeLista<TItemT> Itens(int n, const std::string& prefixo = "item") {
    TvxEntidadeLista<TItemT> l;
    for (int i = 0; i < n; ++i) {
      // The reference matters: the assignments must reach the element inside the list, not a copy
      // of it.
      auto& e = l.Add();
      e.Nome = prefixo + std::to_string(i);
      e.Qtd = i;
    }
    return l;
  }
};

// Takes the three ways through one method: no key yet (insert and draw one), a key that is in the
// table (update), and a key chosen by the caller that is not there (insert under that key).
TEST_F(DaoEscrita, InsertOrUpdateDrawsTheKeyAndReloadsTheRow) {
  auto dao = TvxDAO<TParticipanteT>::New(conn(), true);
  TParticipanteT p;
  p.Codcidade = 2;
  // Twenty-six characters for a column that keeps ten, so "Longo dema" is what must come back.
  p.Razaosocial = "Longo demais para a coluna";
  p.Limite = 12.345;
  p.Ativo = false;
  dao->InsertOrUpdate(p, 0);
  EXPECT_EQ(p.Codparticipante, 1) << "key drawn from the column's sequence";
  EXPECT_EQ(p.Nomecidade, "Santos") << "reloaded with the joined columns";
  EXPECT_EQ(p.Razaosocial, "Longo dema");
  EXPECT_DOUBLE_EQ(p.Limite, 12.35);
  // Nullness is asked of the database because a loaded entity shows a null Boolean as plain false.
  auto r = conn().ExecuteRaw("select ativo is null, cadastro is null, obs is null from participante");
  EXPECT_TRUE(r.field(0, 0).AsBool() && r.field(0, 1).AsBool() && r.field(0, 2).AsBool())
      << "false under BooleanFalseNull, zero date and empty Nullable stored as null";

  // The entity still carries key 1 from the first write, so this call finds the row and changes
  // it; the count stays at 1.
  p.Razaosocial = "Outro";
  dao->InsertOrUpdate(p, 0);
  EXPECT_EQ(p.Codparticipante, 1);
  EXPECT_EQ(Contagem("participante"), 1);
  EXPECT_EQ(conn().ExecuteRaw("select razaosocial from participante").field(0, 0).AsText(), "Outro");

  TParticipanteT escolhido;
  // No row has key 42, yet the key is kept as given instead of being replaced by a drawn one.
  escolhido.Codparticipante = 42;
  escolhido.Codcidade = 1;
  escolhido.Razaosocial = "a'b\\c";
  dao->InsertOrUpdate(escolhido, 0);
  EXPECT_EQ(escolhido.Codparticipante, 42);
  EXPECT_EQ(escolhido.Razaosocial, "a'b\\c") << "quotes and backslashes travel unchanged as parameters";
  EXPECT_EQ(Contagem("participante"), 2);
}

TEST_F(DaoEscrita, InsertOrUpdateWritesAliasedPropertiesUnderTheirColumns) {
  auto dao = TvxDAO<TApelidoT>::New(conn(), true);
  // In SQL a null operand makes the whole concatenation null, so each column that may be null is
  // replaced by a visible mark. Only the first row is read, so this works while the table holds a
  // single row.
  const auto linha = [&] {
    return conn().ExecuteRaw("select codigo || '|' || coalesce(tipo, '<null>') || '|' || coalesce(uf, '<null>') from apelido")
        .field(0, 0)
        .AsText();
  };
  TApelidoT a;
  a.Tipo = "NCM";
  a.Uf = "RS";
  // City 2 lies in SP, the row's own uf is RS and the joined property starts as XX. With three
  // different values the checks can tell which source each one came from.
  a.Codcidade = 2;
  a.Ufcidade = "XX";  // read through the join: never written, least of all over the table's own "uf"
  dao->InsertOrUpdate(a, 0);
  EXPECT_EQ(a.Codigo, 1) << "aliased key drawn and set";
  EXPECT_EQ(linha(), "1|NCM|RS");
  EXPECT_EQ(a.Ufcidade, "SP") << "reloaded through the join";

  a.Tipo = "NBS";
  a.Uf = "SC";
  dao->InsertOrUpdate(a, 0);
  EXPECT_EQ(Contagem("apelido"), 1) << "the row found by its aliased key is updated";
  EXPECT_EQ(linha(), "1|NBS|SC");

  // Reads the row back through the same aliases, so the mapping is checked in both directions.
  const auto lido = dao->AddWhere("codigo", 1, twIgual)->Find(0)->First();
  EXPECT_EQ(lido->Tipo, "NBS");
  EXPECT_EQ(lido->Uf, "SC");
  EXPECT_EQ(lido->Ufcidade, "SP");

  // The plain write without key or reload goes the same way.
  TApelidoT b;
  b.Tipo = "NCM";
  b.Codcidade = 1;
  // The new key is not handed back, so the row is looked up as the one whose codigo is not 1.
  dao->InsertSemPkERetorno(b);
  EXPECT_EQ(conn().ExecuteRaw("select tipo from apelido where codigo <> 1").field(0, 0).AsText(), "NCM");
}

// A double seldom holds a decimal fraction exactly: 2.675 is stored slightly below its written
// value, and rounding the binary number would give 2.67. The column must get 2.68, the result of
// rounding the decimal digits, with halves going away from zero.
TEST_F(DaoEscrita, FixedDecimalColumnsGetTheDecimalValueRounded) {
  auto dao = TvxDAO<TParticipanteT>::New(conn(), true);
  struct Caso {
    double limite;
    const char* gravado;
  };
  const Caso casos[] = {{2.675, "2.68"}, {1.005, "1.01"}, {-2.675, "-2.68"}, {8.345, "8.35"}};
  // Counts on through both loops: keys 1 to 4 for the single writes, 5 to 8 for the bulk insert.
  int32_t id = 0;
  for (const Caso& c : casos) {
    TParticipanteT p;
    p.Codparticipante = ++id;
    p.Codcidade = 1;
    p.Razaosocial = "x";
    p.Limite = c.limite;
    dao->InsertOrUpdate(p, 0);
    // The cast to text compares the stored digits themselves, with no double on the way back to
    // hide a difference.
    EXPECT_EQ(conn()
                  .Execute("select limite::text from participante where codparticipante = :id", {{"id", id}})
                  .field(0, 0)
                  .AsText(),
              c.gravado)
        << c.limite;
    // A filter with the same typed value finds the stored row.
    EXPECT_EQ(TvxDAO<TParticipanteT>::New(conn(), true)->AddWhere("limite", c.limite, twIgual)->Count(), 1)
        << c.limite;
  }
  // The bulk path binds each row's values the same way.
  conn().ExecuteRaw("delete from participante");
  TvxEntidadeLista<TParticipanteT> lista;
  for (const Caso& c : casos) {
    auto& p = lista.Add();
    p.Codparticipante = ++id;
    p.Codcidade = 1;
    p.Razaosocial = "lote";
    p.Limite = c.limite;
  }
  // With false the keys set above are written as they are.
  dao->Insert(false, lista, 0);
  // The order inside string_agg follows the keys, and so the order of casos; without it the
  // database could join the values in any order.
  const auto r = conn().ExecuteRaw("select string_agg(limite::text, ' ' order by codparticipante) from participante");
  EXPECT_EQ(r.field(0, 0).AsText(), "2.68 1.01 -2.68 8.35");
}

// Tries the three ways a text value can reach the server: a single write, a bulk insert and a
// filter.
TEST_F(DaoEscrita, TextWithNulByteIsRefusedNamingTheField) {
  // PostgreSQL text cannot hold NUL and libpq would cut the value there: "a\0b" must
  // not be stored as "a".
  auto dao = TvxDAO<TParticipanteT>::New(conn(), true);
  // Returns the text of the exception, or "(no error)" when the call goes through, so that a
  // missing refusal shows up as a failed search in the message.
  const auto mensagem = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  };
  TParticipanteT p;
  p.Codparticipante = 1;
  p.Codcidade = 1;
  // The explicit length keeps all three characters; built from the literal alone the string would
  // end at the NUL and be just "a".
  p.Razaosocial = std::string("a\0b", 3);
  // The message itself (before any statement text) names the column.
  std::string m = mensagem([&] { dao->InsertOrUpdate(p, 0); });
  // The statement text that may follow the first line contains the column name anyway, so only the
  // first line counts. With no line break find gives npos and substr keeps the whole message.
  EXPECT_NE(m.substr(0, m.find('\n')).find("razaosocial"), std::string::npos) << m;
  EXPECT_NE(m.find("NUL"), std::string::npos) << m;
  TvxEntidadeLista<TParticipanteT> lista;
  lista.Add() = p;
  m = mensagem([&] { dao->Insert(false, lista, 0); });
  EXPECT_NE(m.substr(0, m.find('\n')).find("razaosocial"), std::string::npos) << m;
  EXPECT_NE(m.find("NUL"), std::string::npos) << m;
  EXPECT_EQ(Contagem("participante"), 0);
  m = mensagem([&] { (void)dao->AddWhere("razaosocial", std::string("a\0b", 3), twIgual)->Count(); });
  EXPECT_NE(m.find("NUL"), std::string::npos) << m;
}

// Five rows with qtd 0 to 4 go through every form of update and delete; at the end only the row
// with qtd 3 is left.
TEST_F(DaoEscrita, UpdatesAndDeletes) {
  auto dao = TvxDAO<TItemT>::New(conn(), true);
  auto lista = Itens(5);
  // With true the keys are drawn, so five entities that share the same default Id can all be
  // stored.
  dao->Insert(true, lista, 0);
  EXPECT_EQ(Contagem("item"), 5);
  auto tres = dao->AddWhere("qtd", 3, twIgual)->Find(0)->First();
  tres->Nome = "mudado";
  tres->Preco = 9.5;
  dao->Update(*tres);
  tres->Nome = "só o preço";
  tres->Preco = 1;
  // Only the listed columns are written: the new price is stored, while the new name stays in the
  // entity and the row keeps "mudado". The unknown name "nada" is passed over.
  dao->Update({"preco", "nada"}, *tres);
  auto r = conn().ExecuteRaw("select nome, preco from item where qtd = 3");
  EXPECT_EQ(r.field(0, 0).AsText(), "mudado");
  EXPECT_DOUBLE_EQ(r.field(0, 1).AsDouble(), 1);
  // The first list holds the values to set, the second the conditions; qtd 0, 1 and 2 match, which
  // makes three rows.
  dao->Update({TCampoValor::New("nome", "lote", twIgual)}, {TCampoValor::New("qtd", 2, twMenorIgual)});
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from item where nome = 'lote'").field(0, 0).AsInt64(), 3);
  // A condition on an unknown column is dropped, and here it is the only one. Without the refusal
  // the statement would rename all five rows.
  EXPECT_THROW(dao->Update({TCampoValor::New("nome", "tudo", twIgual)}, {TCampoValor::New("nada", 1, twIgual)}),
               platform::db::DbError)
      << "no condition left: refused, nothing changed";
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from item where nome = 'tudo'").field(0, 0).AsInt64(), 0);
  // Takes the row with qtd 4; the next call takes the three named "lote", so 5 - 1 - 3 leaves one.
  dao->Delete("qtd", 4, 0);
  dao->Delete({TCampoValor::New("nome", "lote", twIgual)}, 0);
  EXPECT_EQ(Contagem("item"), 1);
}

TEST_F(DaoEscrita, ReplacingAWholeTable) {
  auto dao = TvxDAO<TItemT>::New(conn(), true);
  auto velhos = Itens(3, "velho");
  dao->Insert(true, velhos, 0);
  auto novos = Itens(4, "novo");
  // Drawn keys start at 1, so id >= 0 matches every row. Delete gives the data-access object back,
  // which lets the insert follow in the same chain.
  dao->Delete({TCampoValor::New("id", 0, twMaiorIgual)}, 0)->Insert(true, novos, 0);
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from item where nome like 'novo%'").field(0, 0).AsInt64(), 4);
  EXPECT_EQ(Contagem("item"), 4);
  TvxEntidadeLista<TItemT> vazia;
  // An empty list is accepted and changes nothing; it neither fails nor clears the table.
  dao->Insert(true, vazia, 0);
  EXPECT_EQ(Contagem("item"), 4);
}

// A list larger than one statement is split, yet it must be stored whole or not at all, both on
// its own and inside a transaction opened by the caller.
TEST_F(DaoEscrita, BulkInsertGoesInBatchesAndFailsWhole) {
  auto dao = TvxDAO<TItemT>::New(conn(), true);
  TvxDAOBase::DefineMaxParametrosPorLote(60);  // 10 rows of 6 columns a statement
  // At 10 rows a statement, 95 rows take nine full batches and a last one of 5.
  auto lista = Itens(95);
  EXPECT_THROW(dao->Insert(false, lista, 0), platform::db::DbError) << "every key 0: the first batch collides";
  EXPECT_EQ(Contagem("item"), 0);
  for (size_t i = 0; i < lista.Count(); ++i) lista[i].Id = static_cast<int32_t>(i + 1);
  // Index 90 is the first row of the tenth batch, and key 3 went in with the first. Nine batches
  // have been accepted when the error comes, so this shows that they are undone too.
  lista[90].Id = 3;  // a duplicate in the last batch
  EXPECT_THROW(dao->Insert(false, lista, 0), platform::db::DbError);
  EXPECT_EQ(Contagem("item"), 0) << "no batch of a failed insert stays";
  lista[90].Id = 91;
  dao->Insert(false, lista, 0);
  EXPECT_EQ(Contagem("item"), 95);
  // Inside the caller's transaction the batches join it.
  {
    platform::db::Transaction tx(conn());
    auto mais = Itens(25, "tx");
    // Keys 1000 to 1024 stay clear of the 1 to 95 already stored.
    for (size_t i = 0; i < mais.Count(); ++i) mais[i].Id = static_cast<int32_t>(1000 + i);
    dao->Insert(false, mais, 0);
    // The same connection sees its own uncommitted rows: 95 + 25. After the rollback they must be
    // gone, which would fail if Insert had committed by itself.
    EXPECT_EQ(Contagem("item"), 120);
    tx.Rollback();
  }
  EXPECT_EQ(Contagem("item"), 95);
}

TEST_F(DaoEscrita, BulkInsertStoresEachRowsOwnValuesWhateverTheBatchSize) {
  // Full batches share one statement text; the last, shorter one has its own.
  struct Caso {
    int maxParametros, linhas;
  };
  // With 6 columns a row, 60 parameters make batches of 10: 95 rows leave a short last batch and
  // 10 rows fill exactly one. A limit of 6 sends each row alone, and 65535 has room for all 250
  // rows in one statement.
  for (const Caso c : {Caso{60, 95}, Caso{60, 10}, Caso{6, 7}, Caso{65535, 250}}) {
    SCOPED_TRACE(std::to_string(c.maxParametros) + " parameters, " + std::to_string(c.linhas) + " rows");
    // Every case numbers its rows from 1 again, so the rows of the case before would collide.
    conn().ExecuteRaw("truncate item");
    TvxDAOBase::DefineMaxParametrosPorLote(c.maxParametros);
    auto lista = Itens(c.linhas);
    for (int i = 0; i < c.linhas; ++i) {
      lista[static_cast<size_t>(i)].Id = i + 1;
      // Multiples of 0.25 are exact in binary, which is why the prices can be compared with plain
      // equality below.
      lista[static_cast<size_t>(i)].Preco = i * 0.25;
    }
    TvxDAO<TItemT>::New(conn(), true)->Insert(false, lista, 0);
    // The named variable keeps the data-access object alive while lidos refers to its list.
    auto leitor = TvxDAO<TItemT>::New(conn(), true);
    const auto& lidos = leitor->Order("id")->Find(0)->Itens();
    ASSERT_EQ(lidos.Count(), static_cast<size_t>(c.linhas));
    for (size_t i = 0; i < lidos.Count(); ++i) {
      EXPECT_EQ(lidos[i].Id, static_cast<int32_t>(i + 1));
      EXPECT_EQ(lidos[i].Nome, "item" + std::to_string(i));
      EXPECT_EQ(lidos[i].Qtd, static_cast<int32_t>(i));
      EXPECT_EQ(lidos[i].Preco, static_cast<double>(i) * 0.25);
    }
  }
}

TEST_F(DaoEscrita, BulkInsertKeepsEachColumnsNullAndSizeRules) {
  // A many-row insert takes its values straight from the properties; what it
  // stores must be what the single-row writes store.
  struct Caso {
    int32_t cidade;
    std::string razao;
    bool ativo;
    double limite;
    vx::TDateTime cadastro;
    // Tells an Obs that was never set (nullopt) from one set to empty text; both must end up as
    // null.
    std::optional<std::string> obs;
    const char* esperado;
  };
  // In the first row city 0, false, the zero date and the unset Obs become null, the name is cut
  // to ten characters and 12.345 rounds to 12.35. In the second the 600 milliseconds are dropped,
  // the empty name stays empty text and a limit of 0 stays 0.00. In the third -0.005 rounds away
  // from zero to -0.01.
  const std::vector<Caso> casos = {
      {0, "Longo demais para a coluna", false, 12.345, vx::TDateTime(), std::nullopt,
       "null|Longo dema|null|12.35|null|null"},
      {2, "", true, 0, vx::TDateTime::Encode(2024, 5, 6, 7, 8, 9, 600), std::string(),
       "2||true|0.00|2024-05-06 07:08:09|null"},
      {1, "ação", false, -0.005, vx::TDateTime::Encode(1999, 12, 31), std::string("x"),
       "1|ação|null|-0.01|1999-12-31 00:00:00|x"},
  };
  TvxDAOBase::DefineMaxParametrosPorLote(14);  // two rows a statement, the third alone
  TvxEntidadeLista<TParticipanteT> lista;
  int32_t id = 0;
  for (const Caso& c : casos) {
    auto& p = lista.Add();
    p.Codparticipante = ++id;
    p.Codcidade = c.cidade;
    p.Razaosocial = c.razao;
    p.Ativo = c.ativo;
    p.Limite = c.limite;
    p.Cadastro = c.cadastro;
    if (c.obs) p.Obs = *c.obs;
  }
  TvxDAO<TParticipanteT>::New(conn(), true)->Insert(false, lista, 0);
  // concat_ws leaves out null arguments, so each one is replaced by the word null; otherwise the
  // columns would shift and the expected texts could not be matched by position.
  const auto r = conn().ExecuteRaw(
      "select concat_ws('|', coalesce(codcidade::text, 'null'), coalesce(razaosocial, 'null'), "
      "coalesce(ativo::text, 'null'), coalesce(limite::text, 'null'), coalesce(cadastro::text, 'null'), "
      "coalesce(obs, 'null')) from participante order by codparticipante");
  ASSERT_EQ(r.rowCount(), static_cast<int>(casos.size()));
  for (size_t i = 0; i < casos.size(); ++i) EXPECT_EQ(r.field(static_cast<int>(i), 0).AsText(), casos[i].esperado) << i;
}

TEST_F(DaoEscrita, InsertSemPkERetornoLeavesTheKeyToTheDatabase) {
  auto dao = TvxDAO<TItemT>::New(conn(), true);
  TItemT e;
  e.Id = 77;
  e.Nome = "sem chave";
  EXPECT_EQ(dao->InsertSemPkERetorno(e), nullptr);
  // The fresh table hands out 1 as its first key, so the 77 in the entity was not written.
  EXPECT_EQ(conn().ExecuteRaw("select id from item").field(0, 0).AsInt32(), 1);
  EXPECT_EQ(e.Id, 77) << "nothing read back";
}

TEST_F(DaoEscrita, AMySqlConnectionIsRefused) {
  // The test connection is a PostgreSQL one; the refusal comes from the name passed as the third
  // argument, already when the object is made.
  EXPECT_THROW(TvxDAO<TItemT>::New(conn(), true, "MySQL"), EvxDAO);
}

}  // namespace
