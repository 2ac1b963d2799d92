// The per-thread pool of prepared queries.
#include <gtest/gtest.h>

#include <thread>

#include "DaoFixture.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxPoolQuery.h"
#include "framework/dao/TvxQuery.h"

using namespace vx;

namespace {

class Pool : public daotest::DaoFixture {
 protected:
  void TearDown() override {
    // The capacity is set through a static call, so it outlives the fixture object. Two tests
    // lower it to 3 and to 0; without this reset a test that runs later in the same process would
    // start with their value.
    TvxPoolQuery::DefineCapacidade(128);
    DaoFixture::TearDown();
  }
};

// Walks one text on one connection through the pool: two copies out at once make two entries, both
// come back, and the next request must reuse one of them instead of creating a third.
TEST_F(Pool, ReuseWithinAThreadAndNesting) {
  auto* a = TvxPoolQuery::Adquirir(conn(), "select 1 as x", false);
  auto* b = TvxPoolQuery::Adquirir(conn(), "select 1 as x", false);
  EXPECT_NE(a, b) << "an entry in use is not handed out twice";
  a->Open();
  EXPECT_TRUE(a->Prepared());
  // The order of return is deliberate: b goes back before a. A pool that served entries in order
  // of return would hand out b next, so getting a proves that creation order decides.
  TvxPoolQuery::Devolver(b);
  TvxPoolQuery::Devolver(a);
  auto* c = TvxPoolQuery::Adquirir(conn(), "select 1 as x", false);
  EXPECT_EQ(c, a) << "the entry created first comes back first";
  EXPECT_FALSE(c->Active()) << "given back closed";
  c->Open();
  EXPECT_EQ(c->RecordCount(), 1);
  TvxPoolQuery::Devolver(c);
  TvxPoolQuery::Devolver(nullptr);
  // The last argument asks for a standalone query, so a new object is expected although a and b
  // both lie idle with the same text.
  auto* avulsa = TvxPoolQuery::Adquirir(conn(), "select 1 as x", true);
  EXPECT_NE(avulsa, a);
  // Counted while the standalone query is still out, so equality afterwards shows that giving it
  // back adds no entry.
  const size_t antes = TvxPoolQuery::QtdEntradas();
  TvxPoolQuery::Devolver(avulsa);
  EXPECT_EQ(TvxPoolQuery::QtdEntradas(), antes) << "a standalone query is freed, not pooled";
}

TEST_F(Pool, OtherThreadsHaveTheirOwnEntriesWhichGoWhenTheyEnd) {
  platform::dataset::Query* daThread = nullptr;
  auto outra = database().Connect();
  std::thread t([&] {
    daThread = TvxPoolQuery::Adquirir(*outra, "select 2", false);
    TvxPoolQuery::Devolver(daThread);
  });
  // The join has to come first: it makes the write to daThread visible here and guarantees that
  // the thread has ended, which is what makes its entry removable.
  t.join();
  // The entry outlives its thread; ending the thread alone does not remove it. The exact 1 also
  // relies on the pool being empty when the test starts.
  EXPECT_EQ(TvxPoolQuery::QtdEntradas(), 1u);
  auto* minha = TvxPoolQuery::Adquirir(conn(), "select 3", false);
  EXPECT_NE(minha, daThread);
  EXPECT_EQ(TvxPoolQuery::QtdEntradas(), 1u) << "the ended thread's idle entry went when this one was added";
  TvxPoolQuery::Devolver(minha);
  TvxPoolQuery::DescartarConexao(*outra);
}

TEST_F(Pool, AConnectionClosedWithoutBeingDiscardedLeavesNothingBehind) {
  // A connection closed without DescartarConexao must not hand its prepared
  // statements to a later connection, even one that reuses its address.
  const size_t antes = TvxPoolQuery::QtdEntradas();
  {
    // curta closes at the end of this block while its prepared query lies idle in the pool, which
    // is the state the rest of the test examines.
    auto curta = database().Connect();
    auto* q = TvxPoolQuery::Adquirir(*curta, "select 41 + 1 as x", false);
    q->Open();
    ASSERT_TRUE(q->Prepared());
    TvxPoolQuery::Devolver(q);
  }
  // Whether a new connection lands on the closed one's address is up to the allocator, so three
  // rounds give the reuse more chances to happen.
  for (int i = 0; i < 3; ++i) {
    auto nova = database().Connect();
    auto* q = TvxPoolQuery::Adquirir(*nova, "select 41 + 1 as x", false);
    EXPECT_EQ(&q->connection(), nova.get());
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
    TvxPoolQuery::Devolver(q);
    // Each round discards its own entry, so the final count can equal the starting one only if the
    // entry of curta went as well.
    TvxPoolQuery::DescartarConexao(*nova);
  }
  EXPECT_EQ(TvxPoolQuery::QtdEntradas(), antes) << "the closed connection's entry was dropped";
}

TEST_F(Pool, EvictionOfTheOldestIdleEntry) {
  TvxPoolQuery::DefineCapacidade(3);
  std::vector<platform::dataset::Query*> q;
  for (int i = 0; i < 3; ++i) {
    q.push_back(TvxPoolQuery::Adquirir(conn(), "select " + std::to_string(i), false));
    // Opening prepares the statement, which later lets Prepared() tell a kept entry from a newly
    // created one.
    q.back()->Open();
    TvxPoolQuery::Devolver(q.back());
  }
  // Use "select 0" again: "select 1" is now the oldest idle entry.
  TvxPoolQuery::Devolver(TvxPoolQuery::Adquirir(conn(), "select 0", false));
  // With capacity 3 the idle order is now 1, 2, 0. Adding "select 9" removes 1 and leaves 2, 0, 9.
  TvxPoolQuery::Devolver(TvxPoolQuery::Adquirir(conn(), "select 9", false));
  EXPECT_EQ(TvxPoolQuery::QtdEntradasDaThread(), 3u);
  auto* zero = TvxPoolQuery::Adquirir(conn(), "select 0", false);
  EXPECT_EQ(zero, q[0]) << "recently used entry kept";
  TvxPoolQuery::Devolver(zero);
  auto* um = TvxPoolQuery::Adquirir(conn(), "select 1", false);
  // Checked through Prepared() and not by comparing with q[1], because a new query may be given
  // the address of the freed one.
  EXPECT_FALSE(um->Prepared()) << "oldest idle entry evicted: a new, unprepared one";
  TvxPoolQuery::Devolver(um);

  // Entries in use are never evicted.
  std::vector<platform::dataset::Query*> emUso;
  // The first three requests push out the three idle entries; the last two find nothing idle to
  // remove, so the count grows to 5, past the capacity of 3.
  for (int i = 0; i < 5; ++i) emUso.push_back(TvxPoolQuery::Adquirir(conn(), "select 10" + std::to_string(i), false));
  EXPECT_EQ(TvxPoolQuery::QtdEntradasDaThread(), 5u);
  for (auto* x : emUso) TvxPoolQuery::Devolver(x);
}

// With capacity 0 a query is not counted even while it is in use, but the caller still gives it
// back as usual.
TEST_F(Pool, CapacityZeroSwitchesPoolingOff) {
  TvxPoolQuery::DefineCapacidade(0);
  auto* a = TvxPoolQuery::Adquirir(conn(), "select 1", false);
  EXPECT_EQ(TvxPoolQuery::QtdEntradas(), 0u);
  TvxPoolQuery::Devolver(a);
}

}  // namespace

namespace {

class Consulta : public daotest::DaoFixture {};

TEST_F(Consulta, OwnQueryWrapper) {
  TvxQuery q(conn(), true);
  EXPECT_FALSE(q.IsMySQL());
  EXPECT_FALSE(q.ConexaoEfemera());
  q.Open("select 1 as um");
  // A field that does not exist gives a null pointer and no exception, so callers must test the
  // result; names match whatever their case.
  EXPECT_EQ(q.FieldByName("nada"), nullptr);
  ASSERT_NE(q.FieldByName("UM"), nullptr);
  EXPECT_EQ(q.FieldByName("um")->AsInteger(), 1);
  q.Open("   ");
  EXPECT_EQ(q.FieldByName("um")->AsInteger(), 1) << "a blank text reopens the statement";
  EXPECT_THROW(TvxQuery(conn(), true, "MySQL"), EvxDAO);

  q.Open("select id, nome, qtd from item where id = 1");
  // ApplyUpdates needs the table and key column named here before it can write a row.
  q.DataSet().SetUpdateTable("item", {"id"});
  // InsertOrEdit chooses the mode from the open result: an empty one starts an insert, one with a
  // row starts an edit.
  q.InsertOrEdit();
  EXPECT_EQ(q.DataSet().state(), platform::dataset::Query::State::Insert) << "no row: insert mode";
  q.FieldByName("nome")->SetVariant(TVariant("novo"));
  q.ApplyUpdates();
  // Open without a text runs the same select again. It finds the new row only if the generated id
  // is 1, so the test needs an item table whose sequence has not been used.
  q.Open();
  q.InsertOrEdit();
  EXPECT_EQ(q.DataSet().state(), platform::dataset::Query::State::Edit);
  q.FieldByName("qtd")->SetVariant(TVariant(8));
  q.ApplyUpdates();
  EXPECT_EQ(conn().ExecuteRaw("select qtd from item where id = 1").field(0, 0).AsInt32(), 8);
  EXPECT_GT(q.UltimoId(), 0) << "the session drew from the key's sequence";
  q.SetSQL("select id from item");
  q.AddWhere("id > 0").OrderBy("id desc");
  EXPECT_EQ(q.SQL(), "select id from item where (id > 0)  order by  id desc ");
  // Removes only the condition; the order by that followed it stays, with its spacing.
  q.DeleteWhere();
  EXPECT_EQ(q.SQL(), "select id from item order by  id desc ");
}

}  // namespace
