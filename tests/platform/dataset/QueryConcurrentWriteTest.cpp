// A row written back while another session changed it since it was read:
// the same column changed there refuses the write with nothing of it written;
// another column merges; the dataset's own writes one after the other never
// refuse themselves, whatever the store made of the value (a numeric's
// precision, a char's padding, a trigger's null for a key 0, the microseconds
// of a time read to the millisecond, a double read back).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DbTestSuite.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "platform/types/TDateTime.h"

using platform::dataset::Query;
using platform::dataset::RowGoneError;
namespace db = platform::db;

namespace {

class QueryConcurrentWrite : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped()) return;
    conn().ExecuteRaw("drop table if exists linha");
    conn().ExecuteRaw(
        "create table linha (cod serial primary key, texto varchar(60), valor double precision, "
        "preco numeric(15,2), quando timestamp, dado bytea, uf char(2), ref integer, nulo text, outro text)");
    // A key 0 is stored as null, as the program's schema does for references.
    // The function is the case database's own, not a session's: a temporary
    // one would be dropped, trigger and all, by a session of an earlier round
    // as it ends, while this round drops and makes the table again.
    conn().ExecuteRaw(
        "create or replace function zero_nulo() returns trigger language plpgsql as $$ begin "
        "if new.ref = 0 then new.ref := null; end if; return new; end $$");
    conn().ExecuteRaw(
        "create trigger zero_nulo before insert or update on linha for each row execute function zero_nulo()");
    // Values whose text read back is not what a client would write: a double of
    // 17 digits, a time with microseconds.
    conn().ExecuteRaw(
        "insert into linha (texto, valor, preco, quando, dado, uf, ref, outro) values ('lido', 0.1::float8 + "
        "0.2::float8, 10.00, '2025-01-01 10:00:00.123456', '\\x0102', 'SP', 5, 'lido')");
    outra = database().Connect();
  }
  void Abrir(Query& q, bool cached) {
    q.SetSQL("select cod, texto, valor, preco, quando, dado, uf, ref, nulo, outro from linha order by cod");
    q.SetUpdateTable("linha", {"cod"});
    q.SetCachedUpdates(cached);
    q.Open();
  }
  // The edit written: at once by Post, or cached by ApplyUpdates.
  static void Escrever(Query& q) {
    q.Post();
    if (q.CachedUpdates()) q.ApplyUpdates();
  }
  static void Gravar(Query& q, const char* coluna, const db::Value& valor) {
    q.Edit();
    q.FieldByName(coluna).SetValue(valor);
    Escrever(q);
  }
  std::string Coluna(const char* coluna) {
    return conn().ExecuteRaw(std::string("select coalesce(") + coluna + "::text, '(nulo)') from linha").field(0, 0).AsText();
  }
  std::unique_ptr<db::Connection> outra;
};

struct Caso {
  const char* coluna;
  db::Value deste;          // this session's value
  const char* daOutra;      // the other session's, as SQL
  const char* guardadoDaOutra;
  db::Value comoDaOutra;    // the other session's value as this one would type it
  db::Value primeiro, segundo;  // this session's two writes in a row
  const char* guardadoSegundo;
};

const Caso kCasos[] = {
    {"texto", db::Value("deste"), "'da outra'", "da outra", db::Value("da outra"), db::Value("um"), db::Value("dois"),
     "dois"},
    {"valor", db::Value(1.5), "2.5", "2.5", db::Value(2.5), db::Value(0.7), db::Value(0.1 + 0.7),
     "0.7999999999999999"},
    {"preco", db::Value(11.0), "12", "12.00", db::Value(12.0), db::Value(11.115), db::Value(13.0), "13.00"},
    {"quando", db::Value(vx::TDateTime::Encode(2025, 2, 1, 8)), "'2025-03-01 09:00'", "2025-03-01 09:00:00",
     db::Value(vx::TDateTime::Encode(2025, 3, 1, 9)), db::Value(vx::TDateTime::Encode(2025, 2, 1, 8, 0, 0, 250)),
     db::Value(vx::TDateTime::Encode(2025, 2, 2, 8)), "2025-02-02 08:00:00"},
    {"dado", db::Value(db::Bytes{3}), "'\\x04'::bytea", "\\x04", db::Value(db::Bytes{4}), db::Value(db::Bytes{}),
     db::Value(db::Bytes{5, 0}), "\\x0500"},
    {"uf", db::Value("RJ"), "'MG'", "MG", db::Value("MG"), db::Value("R"), db::Value("RN"), "RN"},
    {"ref", db::Value(7), "8", "8", db::Value(8), db::Value(0), db::Value(9), "9"},
    {"nulo", db::Value("deste"), "'da outra'", "da outra", db::Value("da outra"), db::Value(""), db::Value("dois"),
     "dois"},
};

TEST_F(QueryConcurrentWrite, SameColumnChangedElsewhereRefusesTheWholeWrite) {
  for (const bool cached : {true, false}) {
    for (const Caso& c : kCasos) {
      SCOPED_TRACE(std::string(c.coluna) + (cached ? " cached" : " at once"));
      SetUp();
      Query q(conn());
      Abrir(q, cached);
      outra->ExecuteRaw(std::string("update linha set ") + c.coluna + " = " + c.daOutra);
      q.Edit();
      q.FieldByName("outro").SetValue("deste");
      q.FieldByName(c.coluna).SetValue(c.deste);
      EXPECT_THROW(Escrever(q), RowGoneError);
      EXPECT_EQ(Coluna(c.coluna), c.guardadoDaOutra);
      EXPECT_EQ(Coluna("outro"), "lido") << "nothing of the refused write";
      EXPECT_TRUE(q.UpdatesPending()) << "what was typed is kept";
    }
  }
}

TEST_F(QueryConcurrentWrite, OtherColumnsMergeAndTheSameValueIsNoConflict) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.coluna);
    SetUp();
    Query q(conn());
    Abrir(q, true);
    outra->ExecuteRaw("update linha set outro = 'da outra'");
    ASSERT_NO_THROW(Gravar(q, c.coluna, c.deste));
    EXPECT_EQ(Coluna("outro"), "da outra");
    // Both sessions write the same value, as its column stores it: nothing of either is lost.
    outra->ExecuteRaw(std::string("update linha set ") + c.coluna + " = " + c.daOutra);
    EXPECT_NO_THROW(Gravar(q, c.coluna, c.comoDaOutra));
    EXPECT_EQ(Coluna(c.coluna), c.guardadoDaOutra);
  }
}

TEST_F(QueryConcurrentWrite, OwnWritesInARowNeverRefuseThemselves) {
  for (const bool cached : {true, false}) {
    for (const Caso& c : kCasos) {
      SCOPED_TRACE(std::string(c.coluna) + (cached ? " cached" : " at once"));
      SetUp();
      Query q(conn());
      Abrir(q, cached);
      // The first write changes what was read, a value kept to the millisecond
      // or 17 digits; the store then makes its own of the value written.
      ASSERT_NO_THROW(Gravar(q, c.coluna, c.primeiro));
      ASSERT_NO_THROW(Gravar(q, c.coluna, c.segundo));
      EXPECT_EQ(Coluna(c.coluna), c.guardadoSegundo);
      // Another session in between is still seen.
      outra->ExecuteRaw(std::string("update linha set ") + c.coluna + " = " + c.daOutra);
      EXPECT_THROW(Gravar(q, c.coluna, c.deste), RowGoneError);
      EXPECT_EQ(Coluna(c.coluna), c.guardadoDaOutra);
    }
  }
}

// Two rows in one write, the second refused: the first, rolled back with it,
// is still known as it was read, so the write goes through once the other
// session's change is undone.
TEST_F(QueryConcurrentWrite, ARefusedWriteLeavesEveryRowKnowingWhatItKnew) {
  conn().ExecuteRaw("insert into linha (texto, outro) values ('segunda', 'lido')");
  Query q(conn());
  Abrir(q, true);
  q.First();
  q.Edit();
  q.FieldByName("texto").SetValue("primeira nova");
  q.Post();
  q.Next();
  q.Edit();
  q.FieldByName("texto").SetValue("segunda nova");
  q.Post();
  outra->ExecuteRaw("update linha set texto = 'da outra' where texto = 'segunda'");
  EXPECT_THROW(q.ApplyUpdates(), RowGoneError);
  EXPECT_EQ(conn().ExecuteRaw("select string_agg(texto, ',' order by cod) from linha").field(0, 0).AsText(),
            "lido,da outra");
  outra->ExecuteRaw("update linha set texto = 'segunda' where texto = 'da outra'");
  EXPECT_NO_THROW(q.ApplyUpdates());
  EXPECT_EQ(conn().ExecuteRaw("select string_agg(texto, ',' order by cod) from linha").field(0, 0).AsText(),
            "primeira nova,segunda nova");
}

// A server that writes doubles to 15 digits reads 0.30000000000000004 as 0.3:
// still the value stored, not another station's change; a real change is.
TEST_F(QueryConcurrentWrite, ADoubleReadToFewerDigitsIsStillTheValueStored) {
  conn().ExecuteRaw("set extra_float_digits = 0");
  Query q(conn());
  Abrir(q, true);
  EXPECT_EQ(q.FieldByName("valor").Value(), db::Value(0.3));
  EXPECT_NO_THROW(Gravar(q, "valor", db::Value(1.5)));
  outra->ExecuteRaw("update linha set valor = 1.5000001");
  EXPECT_THROW(Gravar(q, "valor", db::Value(2.5)), RowGoneError);
  conn().ExecuteRaw("reset extra_float_digits");
}

// A row gone meanwhile is refused as before.
TEST_F(QueryConcurrentWrite, RowDeletedElsewhereIsRefused) {
  Query q(conn());
  Abrir(q, true);
  outra->ExecuteRaw("delete from linha");
  q.Edit();
  q.FieldByName("texto").SetValue("deste");
  q.Post();
  try {
    q.ApplyUpdates();
    ADD_FAILURE() << "written";
  } catch (const RowGoneError& e) {
    EXPECT_NE(std::string(e.what()).find("gone"), std::string::npos) << e.what();
  }
}

}  // namespace
