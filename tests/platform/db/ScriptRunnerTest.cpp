// Running scripts statement by statement, with failing statements skipped or stopping.
#include <gtest/gtest.h>

#include "DbTestSuite.h"
#include "platform/db/DbError.h"
#include "platform/db/ScriptRunner.h"

using namespace platform::db;

namespace {

// Runs whole scripts through ScriptRunner and checks which statements took effect. The runner
// splits the text, executes each piece in turn and, on a failure, asks the handler whether to skip
// or stop; without a handler it stops. A stop surfaces as the DbError of the failing statement,
// while skipped ones are collected in the outcome. SetUp drops the tables and the function the
// scripts create, so each test starts without them.
class ScriptRunnerTest : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    (void)conn().Execute("drop table if exists a, p");
    (void)conn().Execute("drop function if exists dobro(int)");
  }
  // A table name cannot be sent as a parameter, so it is joined into the text; the callers here
  // pass fixed names.
  std::int64_t Count(const char* table) {
    return conn().Execute(std::string("select count(*) from ") + table).field(0, 0).AsInt64();
  }
};

// A schema step in the shape the update scripts take: a failing statement in the middle.
const char* const kScript = R"sql(-- version 7
create table a (x int);
alter table missing add column y int;  -- fails: no such table
insert into a values (1);
create function dobro(v int) returns int as $$
begin
  return v * 2; -- a ';' inside the body
end;
$$ language plpgsql;
insert into a values (dobro(21));
)sql";

}  // namespace

TEST_F(ScriptRunnerTest, SkippedFailureLetsTheRestRun) {
  std::vector<ScriptFailure> seen;
  ScriptRunner runner(conn());
  const ScriptOutcome outcome = runner.Run(kScript, [&](const ScriptFailure& f) {
    seen.push_back(f);
    return ScriptAction::Skip;
  });
  // The split must ignore the semicolons between the $$ marks, so the whole function counts as
  // one. Of create, alter, insert, create function and insert, only the alter fails.
  EXPECT_EQ(outcome.statements, 5u);
  EXPECT_EQ(outcome.executed, 4u);
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(outcome.skipped.size(), 1u);
  const ScriptFailure& f = seen[0];
  // The text comes without its semicolon and without the comment that follows it.
  EXPECT_EQ(f.statement.text, "alter table missing add column y int");
  EXPECT_EQ(f.statement.index, 1u);
  EXPECT_EQ(f.statement.line, 3u);
  EXPECT_EQ(f.statement.offset, std::string(kScript).find("alter table"));
  EXPECT_EQ(f.sqlState, "42P01");
  EXPECT_NE(f.message.find("missing"), std::string::npos) << f.message;
  EXPECT_EQ(Count("a"), 2);
  // The last insert calls dobro(21), so 42 shows that the function arrived whole and that the
  // script went on past the failure.
  EXPECT_EQ(conn().Execute("select max(x) from a").field(0, 0).AsInt32(), 42);
}

TEST_F(ScriptRunnerTest, StopEndsTheScriptWithTheStatementsError) {
  ScriptRunner runner(conn());
  int calls = 0;
  try {
    (void)runner.Run(kScript, [&](const ScriptFailure&) {
      ++calls;
      return ScriptAction::Stop;
    });
    FAIL() << "the script went on";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Statement);
    EXPECT_EQ(e.sqlState(), "42P01");
    EXPECT_EQ(e.statement(), "alter table missing add column y int");
  }
  EXPECT_EQ(calls, 1);
  // The create before the failure stays in effect, since counting a missing table would throw
  // instead of giving 0.
  EXPECT_EQ(Count("a"), 0);  // the table exists, nothing after the failure ran
  EXPECT_FALSE(conn().Execute("select 1 from pg_proc where proname = 'dobro'").rowCount() > 0);
}

TEST_F(ScriptRunnerTest, WithoutHandlerTheFirstFailureStops) {
  ScriptRunner runner(conn());
  EXPECT_THROW((void)runner.Run(kScript), DbError);
  EXPECT_EQ(Count("a"), 0);
}

TEST_F(ScriptRunnerTest, ParameterLikeTextIsLeftAlone) {
  ScriptRunner runner(conn());
  // ":nome" inside the quotes and ":=" in the block look like parameters but must reach the server
  // as written. The do block is a single statement despite its semicolons, which makes three.
  const auto outcome = runner.Run("create table p (t text); insert into p values (':nome'); "
                                  "do $$ declare v text := 'x'; begin insert into p values (v); end $$;");
  EXPECT_EQ(outcome.executed, 3u);
  EXPECT_EQ(Count("p"), 2);
}

TEST_F(ScriptRunnerTest, LostConnectionStopsWithoutAsking) {
  auto killer = database().Connect();
  const std::string script = "select 1; select 2";
  // The runner is made while the session is alive; it is ended before Run, so the first statement
  // already finds the connection gone.
  ScriptRunner runner(conn());
  (void)killer->Execute("select pg_terminate_backend(:pid)", {{"pid", conn().backendPid()}});
  int calls = 0;
  try {
    (void)runner.Run(script, [&](const ScriptFailure&) {
      ++calls;
      return ScriptAction::Skip;
    });
    FAIL() << "ran on a dead connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
  }
  // The handler would have answered Skip, but skipping makes no sense when no later statement can
  // run, so the error is thrown without calling it.
  EXPECT_EQ(calls, 0);
}
