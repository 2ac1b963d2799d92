// The transaction guard and prepared statements.
#include <gtest/gtest.h>

#include "DbTestSuite.h"
#include "platform/db/DbError.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using namespace platform::db;

namespace {

// Recreates table t for each test. Its primary key lets a test make a statement fail on purpose by
// inserting the same id twice.
class TransactionTest : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    (void)conn().Execute("drop table if exists t");
    (void)conn().Execute("create table t (id int primary key, nome text, foto bytea)");
  }
  // Counts on the guard's own connection, so it would also see uncommitted rows; the tests call it
  // after the transaction has ended.
  std::int64_t Rows() { return conn().Execute("select count(*) from t").field(0, 0).AsInt64(); }
  // pg_prepared_statements lists the current session only, so callers compare with a count taken
  // beforehand.
  std::int64_t PreparedOnServer() {
    return conn().Execute("select count(*) from pg_prepared_statements").field(0, 0).AsInt64();
  }
};

}  // namespace

TEST_F(TransactionTest, CommitKeepsTheRows) {
  {
    // The inner scope destroys the guard before the rows are counted, which shows that its
    // destructor undoes nothing after a commit.
    Transaction tx(conn());
    EXPECT_TRUE(conn().InTransaction());
    (void)conn().Execute("insert into t (id) values (1), (2)");
    tx.Commit();
    EXPECT_FALSE(tx.active());
  }
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(Rows(), 2);
}

TEST_F(TransactionTest, LeavingWithoutCommitRollsBack) {
  try {
    Transaction tx(conn());
    (void)conn().Execute("insert into t (id) values (1)");
    // Unwinding destroys the guard, which rolls back before the handler is entered.
    throw std::runtime_error("a step after the insert failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(Rows(), 0);
}

TEST_F(TransactionTest, CommitAfterAFailedStatementIsAnError) {
  // The server answers COMMIT of an aborted transaction with ROLLBACK and no error;
  // reporting that as success would lose the first insert silently.
  Transaction tx(conn());
  (void)conn().Execute("insert into t (id) values (1)");
  EXPECT_THROW((void)conn().Execute("insert into t (id) values (1)"), DbError);
  try {
    tx.Commit();
    FAIL() << "commit of a failed transaction reported success";
  } catch (const DbError& e) {
    // 25P02 is PostgreSQL's state for a failed transaction. Commit throws, yet the transaction is
    // over, so the count below can run.
    EXPECT_EQ(e.sqlState(), "25P02");
  }
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(Rows(), 0);
}

TEST_F(TransactionTest, NoSecondTransactionOnTheSameConnection) {
  Transaction tx(conn());
  try {
    // Refused as a usage error, and the outer guard stays active and can still commit.
    Transaction inner(conn());
    FAIL() << "nested guard accepted";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Usage);
  }
  EXPECT_TRUE(tx.active());
  tx.Commit();
  EXPECT_THROW(tx.Commit(), DbError);
}

TEST_F(TransactionTest, PreparedStatementIsReusedAndDeallocated) {
  const auto before = PreparedOnServer();
  {
    PreparedStatement insert(conn(), "insert into t (id, nome, foto) values (:id, :nome, :foto)");
    // Nothing is prepared on the server until the first Execute; the three runs below then share
    // one server statement.
    EXPECT_FALSE(insert.prepared());
    for (int id = 1; id <= 3; ++id) {
      const Result r = insert.Execute({{"id", id}, {"nome", "n" + std::to_string(id)}, {"foto", Bytes{0, 0xff, 0x27}}});
      EXPECT_EQ(r.affectedRows(), 1);
    }
    EXPECT_TRUE(insert.prepared());
    EXPECT_EQ(PreparedOnServer(), before + 1);

    // :id and :ID are one parameter. With 2 the condition asks for ids 2 and 102, and only 2
    // exists.
    PreparedStatement select(conn(), "select nome, foto from t where id = :id or id = :ID + 100");
    const Result r = select.Execute({{"id", 2}});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.field(0, "nome").AsText(), "n2");
    EXPECT_EQ(r.field(0, "foto").AsBytes(), (Bytes{0, 0xff, 0x27}));
    EXPECT_THROW((void)select.Execute({{"nome", "x"}}), DbError);  // :id not given
    EXPECT_EQ(PreparedOnServer(), before + 2);
  }
  EXPECT_EQ(PreparedOnServer(), before);
}

TEST_F(TransactionTest, PreparedStatementDroppedInAFailedTransactionIsDeallocatedLater) {
  const auto before = PreparedOnServer();
  {
    Transaction tx(conn());
    // Declared after the guard, so destroyed before it, while the transaction is aborted and the
    // server refuses DEALLOCATE. A rollback does not remove prepared statements either, so the
    // cleanup has to wait for the connection's next call.
    PreparedStatement insert(conn(), "insert into t (id) values (:id)");
    (void)insert.Execute({{"id", 1}});
    EXPECT_THROW((void)insert.Execute({{"id", 1}}), DbError);
  }  // statement and guard go while the transaction is aborted
  EXPECT_EQ(conn().Execute("select 1").field(0, 0).AsInt32(), 1);  // the next call cleans up first
  EXPECT_EQ(PreparedOnServer(), before);
}
