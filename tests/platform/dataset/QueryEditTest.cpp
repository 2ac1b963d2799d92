// Queries that edit rows of the test cluster: writes at once or cached, cancelled,
// keys drawn on append, refresh, bound conditions over a sub-select.
#include <gtest/gtest.h>

#include "DbTestSuite.h"
#include "platform/dataset/BoundConditions.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "platform/db/DbError.h"

using platform::dataset::BoundCondition;
using platform::dataset::BoundConditions;
using platform::dataset::DataSet;
using platform::dataset::DataSetError;
using platform::dataset::Query;
namespace db = platform::db;

namespace {

// Edits rows through a Query and then reads cidade with a raw statement, so that what the dataset
// shows and what the server holds are checked apart. SetUp rebuilds the table with keys 1 to 3,
// and the tests that loop over cases call it again so that one case's writes don't reach the next.
// OpenCities gives the query its SQL, its update table with the key, and its cache mode, in that
// order, before opening it. From there a change passes through Edit, Append or Delete and Post,
// and in cached mode waits for ApplyUpdates or CancelUpdates.
class QueryEdit : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this return the
    // statements below would still run.
    if (IsSkipped()) return;
    conn().ExecuteRaw("drop table if exists cidade");
    // The three inserts below take keys 1 to 3 from the serial, which makes 4 the next one drawn.
    // The defaults on uf and ativo give the append test something to find.
    conn().ExecuteRaw(
        "create table cidade (codcidade serial primary key, nome varchar(60) not null, uf char(2) default 'SP', "
        "ativo boolean default true)");
    conn().ExecuteRaw("insert into cidade (nome, uf) values ('Campinas', 'SP'), ('Curitiba', 'PR'), ('Natal', 'RN')");
  }
  // Joins the names in key order, so one string shows renames, deletions and additions together.
  // It asks the server and not the query, so a change still in the cache does not appear.
  std::string Names() {
    auto r = conn().ExecuteRaw("select string_agg(nome, ',' order by codcidade) from cidade");
    return r.field(0, 0).AsText();
  }
  // Ordering by the key puts the cursor on Campinas first and Curitiba next, which the edit tests
  // count on when they call Next.
  void OpenCities(Query& q, bool cached) {
    q.SetSQL("select codcidade, nome, uf, ativo from cidade order by codcidade");
    q.SetUpdateTable("cidade", {"codcidade"});
    q.SetCachedUpdates(cached);
    q.Open();
  }
};

TEST_F(QueryEdit, ChangesWrittenAtOnceOrCachedUntilApplied) {
  struct Caso {
    bool cached;
    bool apply;  // cached only: apply (true) or cancel (false)
    std::string after;
  };
  // The same three steps run in each case: key 1 becomes "Campinas 2", key 2 (Curitiba) is
  // deleted, and Recife is added with a higher key, so it comes last. Cancelling must leave the
  // three starting names.
  const Caso casos[] = {
      {false, false, "Campinas 2,Natal,Recife"},
      {true, true, "Campinas 2,Natal,Recife"},
      {true, false, "Campinas,Curitiba,Natal"},
  };
  for (const auto& c : casos) {
    SetUp();
    Query q(conn());
    OpenCities(q, c.cached);
    q.Edit();
    q.FieldByName("nome").SetValue("Campinas 2");
    q.Post();
    // Post leaves the cursor on the edited row, so this step reaches Curitiba for the delete.
    q.Next();
    q.Delete();
    q.Append();
    q.FieldByName("nome").SetValue("Recife");
    q.Post();
    if (c.cached) {
      EXPECT_EQ(Names(), "Campinas,Curitiba,Natal") << "nothing written before ApplyUpdates";
      if (c.apply) q.ApplyUpdates();
      else q.CancelUpdates();
    }
    EXPECT_EQ(Names(), c.after) << "cached " << c.cached << " apply " << c.apply;
    EXPECT_FALSE(q.UpdatesPending());
    q.Refresh();
    // Both outcomes give three rows: 3 - 1 + 1 after writing, or the untouched 3 after cancelling.
    EXPECT_EQ(q.RecordCount(), 3);
  }
}

TEST_F(QueryEdit, FailedWriteKeepsTheTypedRow) {
  for (const bool cached : {false, true}) {
    SetUp();
    Query q(conn());
    OpenCities(q, cached);
    q.Append();
    q.FieldByName("nome").SetValue(db::Value());  // not null
    // The row is still unposted here, so ApplyUpdates has to take in the open insert itself.
    // Without the cache, Post already reaches the server and meets the not-null rule.
    if (cached) EXPECT_THROW(q.ApplyUpdates(), db::DbError);
    else EXPECT_THROW(q.Post(), db::DbError);
    // Staying in Insert lets the user correct the refused row instead of typing it again. The open
    // row is not counted, so RecordCount is still 3.
    EXPECT_EQ(q.state(), DataSet::State::Insert) << "cached " << cached;
    EXPECT_EQ(q.RecordCount(), 3);
    q.FieldByName("nome").SetValue("Olinda");
    q.ApplyUpdates();
    // A failed insert may use up a sequence number, but Olinda's key is still above 3, so it stays
    // last in the list.
    EXPECT_EQ(Names(), "Campinas,Curitiba,Natal,Olinda") << "cached " << cached;
  }
}

TEST_F(QueryEdit, AppendDrawsTheKeyFromItsSequenceAndNeverGivesItBack) {
  Query q(conn());
  // Set before the query opens, so that Append fills in the key and the other defaults from the
  // server instead of leaving them for the insert.
  q.SetDrawDefaults(true);
  OpenCities(q, true);
  q.Append();
  EXPECT_EQ(q.FieldByName("codcidade").AsInteger(), 4) << "the key shows as soon as the insert begins";
  EXPECT_EQ(q.FieldByName("uf").AsString(), "SP") << "other defaults too";
  EXPECT_TRUE(q.FieldByName("ativo").AsBoolean());
  q.Cancel();
  q.Append();
  // A sequence does not take numbers back: the first Append drew 4, Cancel dropped that row, and
  // the second Append draws 5.
  EXPECT_EQ(q.FieldByName("codcidade").AsInteger(), 5) << "a cancelled insert's key is not reused";
  q.FieldByName("nome").SetValue("Olinda");
  q.ApplyUpdates();
  auto r = conn().ExecuteRaw("select codcidade, uf from cidade where nome = 'Olinda'");
  // The stored key must be the one shown while typing. A second draw during the insert would give
  // 6 here.
  EXPECT_EQ(r.field(0, 0).AsInt32(), 5);
  EXPECT_EQ(r.field(0, 1).AsText(), "SP");
}

TEST_F(QueryEdit, RefreshKeepsPositionByKeyAndRefusesPendingChanges) {
  Query q(conn());
  OpenCities(q, true);
  q.SetSort("nome desc");
  ASSERT_TRUE(q.Locate("nome", {"Curitiba"}));
  // Written past the query, on the same connection, so only a refresh can bring the row in.
  conn().ExecuteRaw("insert into cidade (nome) values ('Olinda')");
  q.Refresh();
  EXPECT_EQ(q.FieldByName("nome").AsString(), "Curitiba");
  // Under "nome desc" Curitiba was second, after Natal. With Olinda added the order is Olinda,
  // Natal, Curitiba, Campinas, so the same row is now third, counting from 1. Keeping the old
  // position would have landed on Natal.
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_EQ(q.Sort(), "nome desc");
  q.Edit();
  q.FieldByName("uf").SetValue("XX");
  q.Post();
  EXPECT_THROW(q.Refresh(), DataSetError) << "a refresh would lose the cached edit";
  EXPECT_TRUE(q.UpdatesPending());
}

TEST_F(QueryEdit, FieldsCarryTextSizeAndParameterNamesInOrder) {
  Query q(conn());
  q.SetSQL("select * from cidade where uf = :uf and (nome = :nome or :uf = '') and codcidade > :min");
  // :uf stands twice in the text but is listed once, at its first place.
  EXPECT_EQ(q.ParamNames(), (std::vector<std::string>{"uf", "nome", "min"}));
  q.Params().Set("uf", "SP").Set("nome", "Campinas").Set("min", 0);
  q.Open();
  // Sizes come from the declared types, varchar(60) and char(2), not from the length of the value
  // read.
  EXPECT_EQ(q.FieldByName("nome").size(), 60);
  EXPECT_EQ(q.FieldByName("uf").size(), 2);
  EXPECT_EQ(q.FieldByName("codcidade").ClassName(), "TIntegerField");
}

TEST_F(QueryEdit, BoundConditionsNarrowASubSelect) {
  // The base has a parameter of its own and ends in a semicolon; wrapping it as a sub-select has
  // to cope with both.
  const std::string base = "select codcidade, nome, uf from cidade c where c.codcidade > :min;";
  db::Params params{{"min", 0}};
  // These names are handed to Apply with each call, and a condition on a column outside them is
  // refused below.
  const auto cols = BoundConditions::ResultColumns(conn(), base, params);
  EXPECT_EQ(cols, (std::vector<std::string>{"codcidade", "nome", "uf"}));
  using Op = BoundCondition::Op;
  struct Caso {
    std::vector<BoundCondition> conditions;
    std::string order;
    std::string names;
  };
  // In the third case "c%" matches Campinas and Curitiba, and codcidade > 1 drops Campinas, whose
  // key is 1. Between includes both ends, so 2 and 3 give Curitiba and Natal. "UF" shows that
  // column names match without regard to case, and the value with quotes is compared as plain
  // text, so it finds no row.
  const Caso casos[] = {
      {{}, "nome desc", "Natal,Curitiba,Campinas"},
      {{{"UF", Op::Equal, "SP"}}, "", "Campinas"},
      {{{"nome", Op::ILike, "c%"}, {"codcidade", Op::Greater, 1}}, "codcidade", "Curitiba"},
      {{{"nome", Op::Equal, "x' or '1'='1"}}, "", ""},
      {{{"codcidade", Op::Between, 2, 3}}, "codcidade", "Curitiba,Natal"},
  };
  for (const auto& c : casos) {
    // A copy for each case, because Apply receives p and the query then runs with what it holds;
    // values from one case must not stay for the next.
    db::Params p = params;
    Query q(conn());
    q.SetSQL(BoundConditions::Apply(base, c.conditions, cols, p, c.order));
    q.Params() = p;
    q.Open();
    std::string names;
    for (q.First(); !q.Eof(); q.Next()) names += (names.empty() ? "" : ",") + q.FieldByName("nome").AsString();
    EXPECT_EQ(names, c.names) << q.SQL();
  }
  db::Params p;
  // The refusals differ: a column absent from the result, a name carrying a quote and more SQL,
  // and an order text that is not just a column.
  EXPECT_THROW((void)BoundConditions::Apply(base, {{"senha", Op::Equal, "x"}}, cols, p), DataSetError);
  EXPECT_THROW((void)BoundConditions::Apply(base, {{"nome\" or 1=1 --", Op::Equal, "x"}}, cols, p), DataSetError);
  EXPECT_THROW((void)BoundConditions::Apply(base, {}, cols, p, "nome; drop table cidade"), DataSetError);
}

}  // namespace

namespace {

// Rows stay in the server's result until edited; the readers that take fields
// straight from it must see exactly what Value gives, and nothing of the result
// once the row holds values of its own.
TEST_F(QueryEdit, UneditedRowsReadFromTheResultEditedOnesFromTheirOwnValues) {
  struct Caso {
    const char* what;
    bool cached;
    bool sorted;
  };
  const Caso casos[] = {{"at once", false, false}, {"cached", true, false}, {"sorted by name desc", false, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.what);
    SetUp();
    Query q(conn());
    // Set before Open, so the rows are already in this order when the cursor first lands on one.
    if (c.sorted) q.SetSort("nome DESC");
    OpenCities(q, c.cached);
    const int nome = q.FindField("nome");
    for (q.First(); !q.Eof(); q.Next()) {
      const auto f = q.SourceField(nome);
      ASSERT_TRUE(f.has_value());
      EXPECT_EQ(f->AsText(), *q.Value(nome).text());
      const db::Result* r = nullptr;
      const int row = q.SourceRow(r);
      ASSERT_GE(row, 0);
      ASSERT_NE(r, nullptr);
      // The row number must lead to the row on show, also when sorted, so the field built from it
      // is compared with Value at each step.
      EXPECT_EQ(db::Field(*r, row, nome).AsText(), *q.Value(nome).text());
    }
    q.First();
    const std::string first = *q.Value(nome).text();
    q.Edit();
    EXPECT_FALSE(q.SourceField(nome).has_value()) << "while editing";
    q.FieldByName("nome").SetValue("Outra");
    EXPECT_EQ(*q.Value(nome).text(), "Outra");
    q.Post();
    // Finds the row by its new name instead of relying on where Post left the cursor, since the
    // edited column is also the sort column in one case.
    ASSERT_TRUE(q.Locate("nome", {db::Value("Outra")}));
    EXPECT_FALSE(q.SourceField(nome).has_value()) << "after the edit";
    const db::Result* r = nullptr;
    EXPECT_EQ(q.SourceRow(r), -1);
    EXPECT_EQ(r, nullptr);
    // With the cache, the value read from the server stays as the old one until it is applied.
    // Written at once, the new value is already the server's, so old and current are equal.
    EXPECT_EQ(q.OldValue(nome), c.cached ? db::Value(first) : db::Value("Outra"));
    if (c.cached) q.ApplyUpdates();
    // Another row was never edited: still read from the result, same value.
    q.Last();
    // The edit was made on the first row, so the last one is another: Natal in key order, Campinas
    // under "nome DESC".
    if (*q.Value(nome).text() != "Outra") {
      ASSERT_TRUE(q.SourceField(nome).has_value());
      EXPECT_EQ(q.SourceField(nome)->AsText(), *q.Value(nome).text());
    }
    // Deleting a row whose values were never asked for still finds its key.
    Query q2(conn());
    if (c.sorted) q2.SetSort("nome DESC");
    OpenCities(q2, c.cached);
    // Value is not called on q2 before the delete, so the key has to come from the server's
    // result. One of three rows goes, which leaves the 2 counted below.
    q2.Last();
    q2.Delete();
    if (c.cached) q2.ApplyUpdates();
    EXPECT_EQ(conn().ExecuteRaw("select count(*) from cidade").field(0, 0).AsInt64(), 2);
  }
}

}  // namespace
