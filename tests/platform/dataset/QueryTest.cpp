// The dataset query: rows in memory, cached updates, where-editing.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "DbTestSuite.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/WhereEditor.h"
#include "platform/db/DbError.h"

using platform::dataset::DataSetError;
using platform::dataset::Query;
using platform::dataset::WhereEditor;
namespace db = platform::db;

namespace {

// Drives a Query over a two-row table t, rebuilt by SetUp, and confirms each write with a raw
// statement on the same connection. Reads come first, then cached and immediate writes, then
// prepared statements and values bound by position. A write needs SetUpdateTable to have named the
// table and key beforehand, and goes out at Post or, when cached, at ApplyUpdates. The WhereEditor
// test at the end works on SQL text alone and needs no database.
class QueryDb : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped()) return;
    conn().ExecuteRaw("drop table if exists t");
    conn().ExecuteRaw("create table t (id serial primary key, nome text not null, qtd integer default 5)");
    conn().ExecuteRaw("insert into t (nome) values ('a'), ('b')");
  }
};

TEST_F(QueryDb, OpenReadsEveryRowAndParameters) {
  Query q(conn());
  q.SetSQL("select id, nome, qtd from t where id >= :min order by id");
  q.Params().Set("min", 1);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  // Field names match without regard to case and give a zero-based index, with -1 for a name not
  // in the result.
  EXPECT_EQ(q.FindField("NOME"), 1);
  EXPECT_EQ(q.FindField("nada"), -1);
  EXPECT_EQ(q.Value(1), db::Value("a"));
  q.Next();
  EXPECT_EQ(q.Value(1), db::Value("b"));
  q.Next();
  EXPECT_TRUE(q.Eof());
  // Stepping past the last row leaves no current row, so a read throws instead of repeating "b".
  EXPECT_THROW((void)q.Value(0), DataSetError);
}

TEST_F(QueryDb, CachedUpdatesWriteKeyedStatementsInOneTransaction) {
  Query q(conn());
  q.SetCachedUpdates(true);
  q.SetSQL("select id, nome, qtd from t order by id");
  q.Open();
  // Named after Open here, which is early enough: it is needed once there are changes to write.
  q.SetUpdateTable("t", {"id"});
  q.Edit();
  // The quote and the SQL after it must come back as stored text, which the check after
  // ApplyUpdates confirms.
  q.SetValue(1, db::Value("a'; drop table t; --"));
  q.Post();
  q.Append();
  q.SetValue(1, db::Value("novo"));
  q.Post();
  EXPECT_TRUE(q.UpdatesPending());
  EXPECT_EQ(conn().ExecuteRaw("select nome from t where id = 1").field(0, 0).AsText(), "a") << "nothing written yet";
  q.ApplyUpdates();
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(conn().ExecuteRaw("select nome from t where id = 1").field(0, 0).AsText(), "a'; drop table t; --");
  auto r = conn().ExecuteRaw("select qtd from t where nome = 'novo'");
  ASSERT_EQ(r.rowCount(), 1);
  // The insert has to leave qtd out. Sending null for it would store null, since a default applies
  // only to a column that is not given.
  EXPECT_EQ(r.field(0, 0).AsInt32(), 5) << "a column never set takes its default";

  // A failing row leaves none of the batch behind.
  q.Append();
  // This row is valid on its own. It is queued before the failing one so that the count can show
  // it was rolled back: two starting rows plus "novo" make 3, not 4.
  q.SetValue(1, db::Value("x"));
  q.Post();
  q.Append();
  q.SetValue(1, db::Value());  // nome is not null
  q.Post();
  EXPECT_THROW(q.ApplyUpdates(), db::DbError);
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from t").field(0, 0).AsInt64(), 3);
  // After the failure both inserts are still cached; cancelling drops them and the dataset is back
  // to 3 rows.
  q.CancelUpdates();
  EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(QueryDb, AnUpdateThatFindsNoRowFails) {
  Query q(conn());
  q.SetSQL("select id, nome from t where id = 1");
  q.Open();
  q.SetUpdateTable("t", {"id"});
  // Removes the row behind the query's back. The update then runs without a server error but
  // touches no row, hence a DataSetError and not a DbError.
  conn().ExecuteRaw("delete from t where id = 1");
  q.Edit();
  q.SetValue(1, db::Value("z"));
  EXPECT_THROW(q.Post(), DataSetError) << "without cached updates Post writes at once";
}

TEST_F(QueryDb, TextWithNulByteIsRefusedNamingTheColumn) {
  // libpq would end the text at the NUL and store "ab" for "ab\0cd".
  Query q(conn());
  q.SetSQL("select id, nome from t where id = 1");
  q.Open();
  q.SetUpdateTable("t", {"id"});
  for (bool novo : {false, true}) {
    if (novo) q.Append();
    else q.Edit();
    try {
      // The length 5 is given because a string built from the literal alone would end at the NUL
      // and hold just "ab".
      q.SetValue(1, db::Value(std::string("ab\0cd", 5)));
      ADD_FAILURE() << "accepted a text with a NUL byte";
    } catch (const DataSetError& e) {
      EXPECT_NE(std::string(e.what()).find("\"nome\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
    }
    // Leaves the edit or insert, so the second pass can begin an Append from a settled row.
    q.Cancel();
  }
  EXPECT_EQ(conn().ExecuteRaw("select string_agg(nome, ',' order by id) from t").field(0, 0).AsText(), "a,b");
}

TEST_F(QueryDb, PreparedStatementIsReused) {
  Query q(conn());
  q.SetAutoPrepare(true);
  q.SetSQL("select nome from t where id = :id");
  // The second pass changes only the parameter and opens again, without setting the SQL anew, so
  // the statement prepared for id 1 serves id 2.
  for (int id : {1, 2}) {
    q.Params().Set("id", id);
    q.Open();
    EXPECT_TRUE(q.Prepared());
    EXPECT_EQ(q.Value(0), db::Value(id == 1 ? "a" : "b"));
  }
}

TEST_F(QueryDb, ValuesInOrderBindByPositionAndOnlyUnderTheTextsOwnNames) {
  for (bool preparado : {true, false}) {
    // Empties the table so that the second pass also ends with exactly one row, as the checks
    // below expect.
    conn().ExecuteRaw("delete from t");
    Query q(conn());
    q.SetAutoPrepare(preparado);
    // ":n" twice: one value for both places; names without regard to case.
    q.SetSQL("insert into t (nome, qtd) values (:n || '-' || :n, :Q + 1)");
    const db::Value nome("x"), qtd(7);
    // "N" and "q" match :n and :Q. With "x" and 7 the row becomes "x-x" and 7 + 1 = 8, and the
    // call returns 1, the number of rows written.
    EXPECT_EQ(q.ExecSQLInOrder({"N", "q"}, {&nome, &qtd}), 1) << preparado;
    EXPECT_EQ(conn().ExecuteRaw("select nome || '/' || qtd from t").field(0, 0).AsText(), "x-x/8") << preparado;
    // The values go straight to the statement and are not left behind in the query's own
    // parameters.
    EXPECT_TRUE(q.Params().empty());

    // Names out of order, missing, extra or other: refused before the server.
    struct Caso {
      std::vector<std::string_view> nomes;
      std::vector<const db::Value*> valores;
    };
    // In order: names swapped, one missing, one too many, one unknown, and two names with a single
    // value. The row count of 1 afterwards shows that none of them inserted anything.
    const Caso recusados[] = {{{"q", "n"}, {&qtd, &nome}},
                              {{"n"}, {&nome}},
                              {{"n", "q", "r"}, {&nome, &qtd, &qtd}},
                              {{"n", "x"}, {&nome, &qtd}},
                              {{"n", "q"}, {&nome}}};
    for (const auto& c : recusados)
      EXPECT_THROW((void)q.ExecSQLInOrder(c.nomes, c.valores), db::DbError) << preparado << " " << c.nomes.size();
    EXPECT_EQ(conn().ExecuteRaw("select count(*) from t").field(0, 0).AsText(), "1");
  }
}

TEST(WhereEditorTexts, AddDeleteAndOrder) {
  struct Caso {
    std::string obtido, esperado;
  };
  // Spaces are compared exactly, including the doubled one before an added clause. An existing
  // condition is put in parentheses, so an "or" inside it could not escape the added "and". A
  // where inside a sub-select or a quoted text does not count as the statement's own.
  const Caso casos[] = {
      {WhereEditor::AddWhere("select a from t order by a", "a = 1"), "select a from t  where (a = 1) order by a"},
      {WhereEditor::AddWhere("select a from t where b = 2 limit 3", "a = 1"),
       "select a from t where ( b = 2 ) and (a = 1) limit 3"},
      {WhereEditor::AddWhere("select a from (select a from u where x) s", "a = 1"),
       "select a from (select a from u where x) s where (a = 1) "},
      {WhereEditor::DeleteWhere("select a from t where 'where' = a group by a"), "select a from t group by a"},
      {WhereEditor::DeleteWhere("select a from t"), "select a from t"},
      {WhereEditor::SetOrderBy("select a from t order by b limit 2", "a desc"), "select a from t  order by a desc limit 2"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

}  // namespace
