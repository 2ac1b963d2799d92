// Parameters, typed values and result reading against the server.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DbTestSuite.h"
#include "platform/db/DbError.h"
#include "platform/db/PreparedStatement.h"

using namespace platform::db;

namespace {

// Gives each test an empty table v with one column per type under test, so the row counts checked
// below are absolute.
class StatementTest : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The suite's tests share one database: each starts from its own table.
    (void)conn().Execute("drop table if exists v");
    (void)conn().Execute(
        "create table v (id serial primary key, b boolean, i int4, l int8, d float8, n numeric(15,4), t text, "
        "vc varchar(10), dt date, tm time, ts timestamp, tz timestamptz, by bytea)");
  }
};

// One of each byte value, among them NUL, the quote and the backslash, which a careless bytea
// encoding would damage.
Bytes AllBytes() {
  Bytes b;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

}  // namespace

// Sends a value as a parameter into a column of its type and expects an equal Value back, which
// checks writing and reading together.
TEST_F(StatementTest, ValuesRoundTripThroughTypedColumns) {
  struct Case {
    const char* column;
    Value value;
  };
  // The cases sit at the edges: both ends of the integer ranges, a leap day, dates around the
  // epoch day, milliseconds, text full of SQL punctuation, and empty text and bytes.
  const Case cases[] = {
      {"b", true},
      {"b", false},
      {"i", std::numeric_limits<std::int32_t>::min()},
      {"i", std::numeric_limits<std::int32_t>::max()},
      {"l", std::numeric_limits<std::int64_t>::min()},
      {"l", std::numeric_limits<std::int64_t>::max()},
      {"d", 0.1},
      {"d", -1.5e300},
      {"t", "plain"},
      {"t", "quote ' backslash \\ semicolon ; dollar $$ colon :x"},
      {"t", "ação São Paulo – 日本"},
      {"t", "'); drop table v; --"},
      {"t", ""},
      {"dt", vx::TDate::Encode(2024, 2, 29)},
      {"dt", vx::TDate::Encode(1899, 12, 31)},
      {"tm", vx::TTime::Encode(23, 59, 59, 999)},
      {"tm", vx::TTime::Encode(0, 0, 1)},
      {"ts", vx::TDateTime::Encode(2025, 12, 31, 13, 45, 10, 250)},
      {"ts", vx::TDateTime(-1.25)},  // before the epoch day: 1899-12-29 06:00
      {"by", AllBytes()},
      {"by", Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + c.value.ToParameterText());
    const std::string column = c.column;
    // A parameter can stand for a value but not for a column, so the column name is joined into
    // the text; it comes only from the table above. The returning clause hands back what the
    // column stored, without a second query.
    const Result inserted =
        conn().Execute("insert into v (" + column + ") values (:value) returning " + column, {{"value", c.value}});
    // Stops here if no row came back, since the field read below needs one.
    ASSERT_EQ(inserted.rowCount(), 1);
    EXPECT_EQ(inserted.affectedRows(), 1);
    EXPECT_EQ(inserted.field(0, 0).AsValue(), c.value);
  }
  // The text that looked like SQL was stored, not run.
  EXPECT_EQ(conn().Execute("select count(*) from v where t = :t", {{"t", "'); drop table v; --"}}).field(0, 0).AsInt64(),
            1);
}

TEST_F(StatementTest, NullAndZeroDatesGoInAsNull) {
  // A date, time or date-time built without a value counts as unset and travels as null, just like
  // an empty Value.
  const Value nulls[] = {Value(), Value(nullptr), Value(vx::TDate()), Value(vx::TDateTime()), Value(vx::TTime())};
  for (const auto& value : nulls) {
    // The cast to text lets one query serve values of different types.
    const Result r = conn().Execute("select :v::text is null", {{"v", value}});
    EXPECT_TRUE(r.field(0, 0).AsBool()) << static_cast<int>(value.type());
  }
}

TEST_F(StatementTest, ParameterUsedButNotGivenIsRefusedBeforeTheServer) {
  try {
    (void)conn().Execute("insert into v (i, t) values (:i, :texto)", {{"i", 1}});
    FAIL() << "ran with a missing parameter";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Parameter);
    EXPECT_NE(std::string(e.what()).find(":texto"), std::string::npos) << e.what();
  }
  // The table starts empty, so zero rows shows that the given :i did not go in alone.
  EXPECT_EQ(conn().Execute("select count(*) from v").field(0, 0).AsInt64(), 0);
  // A name inside a literal is no parameter and needs no value.
  EXPECT_EQ(conn().Execute("select ':texto' || :i", {{"i", 5}}).field(0, 0).AsText(), ":texto5");
}

TEST_F(StatementTest, TextWithNulByteIsRefusedNamingTheParameter) {
  // libpq ends a text parameter at its first NUL: "ab\0cd" would be stored as "ab" and
  // a filter with it would match "ab". PostgreSQL text cannot hold the byte at all.
  (void)conn().Execute("insert into v (t) values ('ab')");
  // The explicit length keeps all five bytes; built from the bare literal, the string would end at
  // the NUL and hold just "ab".
  const std::string withNul("ab\0cd", 5);
  struct Case {
    const char* what;
    const char* sql;
    Params params;
  };
  // The filter case matters because the row 'ab' exists: a value cut at its NUL would find it and
  // return a wrong answer instead of an error.
  const Case cases[] = {
      {"insert", "insert into v (i, t) values (:i, :nome)", {{"i", 1}, {"nome", withNul}}},
      {"filter", "select count(*) from v where t = :nome", {{"nome", withNul}}},
      {"only NUL", "select count(*) from v where t = :nome", {{"nome", std::string(1, '\0')}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      (void)conn().Execute(c.sql, c.params);
      FAIL() << "a text with a NUL byte reached the server";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::Parameter);
      EXPECT_NE(std::string(e.what()).find(":nome"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
    }
  }
  // Only the row 'ab' from the start of the test is there.
  EXPECT_EQ(conn().Execute("select count(*) from v").field(0, 0).AsInt64(), 1);
  // A prepared statement refuses it too, and bytea carries the byte unchanged.
  PreparedStatement insert(conn(), "insert into v (t, by) values (:t, :by)");
  // The refusal leaves the prepared statement usable: the same object runs the next insert.
  EXPECT_THROW((void)insert.Execute({{"t", withNul}, {"by", Bytes{'a', 0, 'b'}}}), DbError);
  (void)insert.Execute({{"t", "x"}, {"by", Bytes{'a', 0, 'b'}}});
  EXPECT_EQ(conn().Execute("select by from v where t = 'x'").field(0, 0).AsValue(), Value(Bytes{'a', 0, 'b'}));
}

// A double has to reach a numeric column as its short decimal text, not its exact binary value.
// 2.675 is held as slightly less than 2.675, so rounding the binary value would store 2.67; as the
// decimal 2.675 it is a tie, which numeric rounds away from zero to 2.68.
TEST_F(StatementTest, DoubleIntoFixedDecimalColumnRoundsItsDecimalValue) {
  (void)conn().Execute("create temp table money (id int4, m numeric(15,2))");
  struct Case {
    double value;
    const char* stored;
  };
  // 0.125 is exact in binary, so it tests the tie rule alone: rounding half to even would give
  // 0.12. The last case fills all 15 digits of the column, none of which may be lost on the way.
  const Case cases[] = {{2.675, "2.68"}, {1.005, "1.01"}, {-2.675, "-2.68"}, {0.125, "0.13"}, {2.665, "2.67"},
                        {1234567890123.45, "1234567890123.45"}};
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    (void)conn().Execute("insert into money values (:id, :m)", {{"id", ++id}, {"m", c.value}});
    // Reads the column as text made by the server, so that no conversion back to double can hide a
    // wrong digit.
    EXPECT_EQ(conn().Execute("select m::text from money where id = :id", {{"id", id}}).field(0, 0).AsText(), c.stored);
  }
}

// A rejected statement reports the server's five-character state, its message and the text that
// was sent, and leaves the connection open for the next case.
TEST_F(StatementTest, ServerErrorsCarryStateMessageAndStatement) {
  struct Case {
    const char* sql;
    const char* sqlState;
    const char* words;
  };
  const Case cases[] = {
      {"select * from no_such_table", "42P01", "no_such_table"},
      {"select 1/0", "22012", "division by zero"},
      {"insert into v (id) values (1), (1)", "23505", "duplicate key"},
      {"selec 1", "42601", "syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      (void)conn().Execute(c.sql);
      ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::Statement);
      EXPECT_EQ(e.sqlState(), c.sqlState);
      EXPECT_EQ(e.statement(), c.sql);
      EXPECT_NE(e.message().find(c.words), std::string::npos) << e.message();
    }
    EXPECT_TRUE(conn().IsOpen());
  }
}

TEST_F(StatementTest, ColumnsReportNamesAndTypes) {
  const Result r = conn().Execute(
      "select true as b, 1::int2 as s, 2 as i, 3::int8 as l, 1.5::float8 as f, 2.25::numeric as n, 'x'::text as t, "
      "'y'::varchar as vc, date '2024-01-02' as dt, time '10:11:12' as tm, timestamp '2024-01-02 03:04:05' as ts, "
      "now() as tz, '\\x00'::bytea as by, interval '1 day' as iv, null::int4 as nothing");
  // In select order, because the loop below compares by position. An interval has no type of its
  // own here and reports Unknown, while a null still reports the type of its column.
  const std::pair<const char*, FieldType> expected[] = {
      {"b", FieldType::Boolean}, {"s", FieldType::SmallInt}, {"i", FieldType::Integer},
      {"l", FieldType::LargeInt}, {"f", FieldType::Float},    {"n", FieldType::Numeric},
      {"t", FieldType::String},  {"vc", FieldType::String},  {"dt", FieldType::Date},
      {"tm", FieldType::Time},   {"ts", FieldType::DateTime}, {"tz", FieldType::DateTime},
      {"by", FieldType::Bytes},  {"iv", FieldType::Unknown}, {"nothing", FieldType::Integer},
  };
  // The loop indexes expected by column number, so a different count has to end the test first.
  ASSERT_EQ(r.columnCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < r.columnCount(); ++i) {
    EXPECT_EQ(r.columnName(i), expected[i].first);
    EXPECT_EQ(r.columnType(i), expected[i].second) << expected[i].first;
  }
  // Lookup ignores case and counts from 0. A missing name gives -1 here, whereas field() throws
  // for it, as it does for a row past the end.
  EXPECT_EQ(r.columnIndex("TS"), 10);
  EXPECT_EQ(r.columnIndex("missing"), -1);
  EXPECT_TRUE(r.field(0, "nothing").IsNull());
  EXPECT_FALSE(r.field(0, "i").IsNull());
  EXPECT_EQ(r.field(0, "n").AsText(), "2.25");
  EXPECT_DOUBLE_EQ(r.field(0, "n").AsDouble(), 2.25);
  EXPECT_EQ(r.field(0, "nothing").AsValue(), Value());
  EXPECT_THROW((void)r.field(0, "missing"), DbError);
  EXPECT_THROW((void)r.field(1, 0), DbError);
}

TEST_F(StatementTest, GettersConvertOrSayWhyNot) {
  // One row feeds the whole test: first the conversions that must work, then those that must be
  // refused.
  const Result r = conn().Execute(
      "select '42' as num, 'abc' as word, null::int4 as nothing, 3000000000::int8 as big, "
      "timestamp '2024-05-06 07:08:09.5' as ts, date '2024-05-06' as dt, time '07:08:09' as tm, "
      "timestamptz '2024-05-06 07:08:09+00' as tz, 'infinity'::date as inf, 'NaN'::float8 as nan");
  EXPECT_EQ(r.field(0, "num").AsInt32(), 42);
  EXPECT_DOUBLE_EQ(r.field(0, "num").AsDouble(), 42.0);
  EXPECT_EQ(r.field(0, "ts").AsDate(), vx::TDate::Encode(2024, 5, 6));
  // The half second in 08:09.5 comes back as 500 milliseconds.
  EXPECT_EQ(r.field(0, "ts").AsTime().Parts().millisecond, 500);
  EXPECT_EQ(r.field(0, "ts").AsDateTime(), vx::TDateTime::Encode(2024, 5, 6, 7, 8, 9, 500));
  // A date widens to a date-time at midnight, though reading it as a time is refused further down.
  EXPECT_EQ(r.field(0, "dt").AsDateTime(), vx::TDateTime::Encode(2024, 5, 6));
  EXPECT_EQ(r.field(0, "tm").AsTime(), vx::TTime::Encode(7, 8, 9));
  // Only checked for being set, because the clock time shown for a timestamptz depends on the
  // session's time zone.
  EXPECT_FALSE(r.field(0, "tz").AsDateTime().IsZero());
  EXPECT_TRUE(std::isnan(r.field(0, "nan").AsDouble()));
  // Before the epoch day the count keeps the sign on the day and adds the time as a positive fraction.
  EXPECT_EQ(conn().Execute("select timestamp '1899-12-29 06:00'").field(0, 0).AsDateTime().value, -1.25);
  // The same rule in the other direction: day 0 is 1899-12-30, so -1 is the 29th and .25 adds six
  // hours. Taken as a plain number line, -1.25 would land on the 28th at 18:00.
  EXPECT_EQ(conn().Execute("select :v::timestamp::text", {{"v", vx::TDateTime(-1.25)}}).field(0, 0).AsText(),
            "1899-12-29 06:00:00");

  // Pairs a column with a getter and part of the expected message; null words mean that the read
  // must succeed.
  struct Bad {
    const char* column;
    std::function<void(const Field&)> read;
    const char* words;
  };
  // 3000000000 is above 2147483647, the largest 32-bit integer, so it is refused, not wrapped.
  // Infinity is a valid PostgreSQL date but names no calendar day, so it cannot become a
  // date-time.
  const Bad bad[] = {
      {"word", [](const Field& f) { (void)f.AsInt32(); }, "\"abc\", which is not an integer"},
      {"word", [](const Field& f) { (void)f.AsBool(); }, "not a Boolean"},
      {"nothing", [](const Field& f) { (void)f.AsInt32(); }, "is null"},
      {"nothing", [](const Field& f) { (void)f.AsText(); }, nullptr},  // null reads as empty text
      {"big", [](const Field& f) { (void)f.AsInt32(); }, "not a 32-bit integer"},
      {"word", [](const Field& f) { (void)f.AsDate(); }, "not a date"},
      {"tm", [](const Field& f) { (void)f.AsDate(); }, "not a date"},
      {"dt", [](const Field& f) { (void)f.AsTime(); }, "not a time"},
      {"inf", [](const Field& f) { (void)f.AsDateTime(); }, "not a date-time"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.column);
    const Field f = r.field(0, b.column);
    if (b.words == nullptr) {
      EXPECT_NO_THROW(b.read(f));
      continue;
    }
    try {
      b.read(f);
      ADD_FAILURE() << "converted";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::Conversion);
      // The message has to name the column as well as the reason, so that a failed read can be
      // found in a wide row.
      EXPECT_NE(std::string(e.what()).find(b.column), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(b.words), std::string::npos) << e.what();
    }
  }
}

TEST_F(StatementTest, StatementWithTheServersMostParametersBindsEveryValue) {
  // PostgreSQL's limit is 65,535 parameters a statement; bulk inserts are cut to it.
  constexpr int kCount = 65535;
  std::string sql = "insert into v (i) values ";
  Params params;
  for (int k = 0; k < kCount; ++k) {
    if (k) sql += ',';
    // Written with :P but given as p, so all the values also pass through the case-blind match.
    sql += "(:P" + std::to_string(k) + ")";
    params.Set("p" + std::to_string(k), k);  // names match without regard to case
  }
  (void)conn().Execute(sql, params);
  Result r = conn().Execute("select count(*), sum(i::int8), min(i), max(i) from v");
  EXPECT_EQ(r.field(0, 0).AsInt64(), kCount);
  // Count, sum and both ends together show that the values 0 to 65534 arrived. The cast comes
  // before the product: 65534 * 65535 is 4294770690, too large for a 32-bit int, although half of
  // it, 2147385345, would fit.
  EXPECT_EQ(r.field(0, 1).AsInt64(), static_cast<std::int64_t>(kCount - 1) * kCount / 2);
  EXPECT_EQ(r.field(0, 2).AsInt32(), 0);
  EXPECT_EQ(r.field(0, 3).AsInt32(), kCount - 1);

  // One more is refused with a clear error and nothing written.
  Params more = params;
  // The extra value is given, so the refusal can only come from the count of 65536, not from a
  // missing parameter.
  more.Set("extra", 1);
  EXPECT_THROW((void)conn().Execute(sql + ",(:extra)", more), DbError);
  EXPECT_EQ(conn().Execute("select count(*) from v").field(0, 0).AsInt64(), kCount);
}
