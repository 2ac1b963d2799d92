// Named parameters and script splitting: pure text work, no server needed.
#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/NamedSql.h"
#include "platform/db/SqlScript.h"

using namespace platform::db;

// Runs the rewriter over one table of cases and compares both outputs: the text with $n in place
// of the names, and the names in slot order, so names()[0] belongs to $1. Text inside literals,
// quoted identifiers, comments and dollar quotes has to come out unchanged.
TEST(NamedSqlTest, RewritesOnlyRealParameters) {
  struct Case {
    const char* text;
    const char* positional;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"select * from f where usuario = :usuario and senha = :senha",
       "select * from f where usuario = $1 and senha = $2", {"usuario", "senha"}},
      {"select :a, :b, :A", "select $1, $2, $1", {"a", "b"}},  // repeated and case-folded names share one slot
      {"select ':x' || :y", "select ':x' || $1", {"y"}},
      {"select E'it\\'s :x' || :y", "select E'it\\'s :x' || $1", {"y"}},
      {"select 'a''b :x' || :y", "select 'a''b :x' || $1", {"y"}},
      {"select \":x\" from t where c = :y", "select \":x\" from t where c = $1", {"y"}},
      {"select 1::int4, :v::text", "select 1::int4, $1::text", {"v"}},
      {"select 1 -- :x\n, :y", "select 1 -- :x\n, $1", {"y"}},
      {"select /* :x /* nested :z */ still :w */ :y", "select /* :x /* nested :z */ still :w */ $1", {"y"}},
      {"do $$ begin x := :y; end $$", "do $$ begin x := :y; end $$", {}},
      {"select $tag$ :x $$ :z $tag$, :y", "select $tag$ :x $$ :z $tag$, $1", {"y"}},
      {"select a[1:2] from t", "select a[1:2] from t", {}},
      {"select x:a", "select x $1", {"a"}},  // never glued into an identifier
      {"select :p_0, :p_1", "select $1, $2", {"p_0", "p_1"}},
      {"select 'unterminated :x", "select 'unterminated :x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const NamedSql sql(c.text);
    EXPECT_EQ(sql.positional(), c.positional);
    EXPECT_EQ(sql.names(), c.names);
  }
}

TEST(NamedSqlTest, MissingParameterIsNamed) {
  const NamedSql sql("update t set a = :a where id = :codigo");
  try {
    (void)sql.Bind({{"a", 1}});
    FAIL() << "a parameter that was not given must be refused";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Parameter);
    EXPECT_NE(std::string(e.what()).find(":codigo"), std::string::npos) << e.what();
    // The error carries the text as written, with its :names, not the positional form.
    EXPECT_EQ(e.statement(), sql.text());
  }
  // Given names match without regard to case and unused ones are dropped: three values go in, but
  // the result has one entry per slot, here two.
  EXPECT_EQ(sql.Bind({{"A", 1}, {"CODIGO", 2}, {"extra", 3}}).size(), 2u);
}

// Semicolons split only at the top level, so those in literals, quoted identifiers, comments,
// dollar quotes and parentheses stay inside their statement.
TEST(SqlScriptTest, SplitsByPostgresRules) {
  struct Case {
    const char* script;
    std::vector<std::string> statements;
  };
  // The separator and surrounding blanks are not part of the text, empty statements vanish, and
  // the last one needs no semicolon. In a$b$c the dollars belong to an identifier and open no
  // quote, so the semicolon after it still splits.
  const Case cases[] = {
      {"create table a (x int); insert into a values (1);\n", {"create table a (x int)", "insert into a values (1)"}},
      {"select ';'; select 'it''s;'", {"select ';'", "select 'it''s;'"}},
      {"select E'\\';'; select 2", {"select E'\\';'", "select 2"}},
      {"select 1 as \"a;b\"; select 2", {"select 1 as \"a;b\"", "select 2"}},
      {"-- first; comment\nselect 1; /* a; /* nested; */ b; */ select 2;",
       {"select 1", "select 2"}},
      {"create function f() returns int as $$ begin return 1; end; $$ language plpgsql; select f()",
       {"create function f() returns int as $$ begin return 1; end; $$ language plpgsql", "select f()"}},
      {"create function g() returns int as $body$ select 1; $x$ ; $x$ $body$ language sql;",
       {"create function g() returns int as $body$ select 1; $x$ ; $x$ $body$ language sql"}},
      {"create rule r as on insert to t do also (insert into u values (1); insert into u values (2)); select 3",
       {"create rule r as on insert to t do also (insert into u values (1); insert into u values (2))", "select 3"}},
      {"select 1 ;;; \n  ; -- only a comment\n", {"select 1"}},
      {"select a$b$c from t; select 2", {"select a$b$c from t", "select 2"}},
      {"select 'unterminated; select 2", {"select 'unterminated; select 2"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<std::string> got;
    for (const auto& s : SqlScript::Split(c.script)) got.push_back(s.text);
    EXPECT_EQ(got, c.statements);
  }
}

TEST(SqlScriptTest, ReportsPositionAndLine) {
  const std::string script = "-- header\nselect 1;\n\n  select\n 2;";
  const auto statements = SqlScript::Split(script);
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].index, 0u);
  EXPECT_EQ(statements[0].line, 2u);
  EXPECT_EQ(statements[0].offset, script.find("select 1"));
  EXPECT_EQ(statements[1].index, 1u);
  EXPECT_EQ(statements[1].line, 4u);
  EXPECT_EQ(statements[1].offset, script.find("select\n 2"));
  EXPECT_EQ(statements[1].text, "select\n 2");
}
