// Datasets of rows built in memory: states, navigation, old values, sort and
// filter texts, events and their pause.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FilterExpression.h"
#include "platform/dataset/MemDataSet.h"

using platform::dataset::DataField;
using platform::dataset::DataSet;
using platform::dataset::DataSetError;
using platform::dataset::DataSetListener;
using platform::dataset::FilterExpression;
using platform::dataset::MemDataSet;
namespace db = platform::db;

namespace {

// Five cities, read in code order.
void FillCities(MemDataSet& ds) {
  // Columns are positional: AddRow fills them in this order, and index 0 is codcidade and 1 is
  // nome where tests read or write by index.
  ds.AddColumn("codcidade", db::FieldType::Integer);
  ds.AddColumn("nome", db::FieldType::String, 60);
  ds.AddColumn("uf", db::FieldType::String, 2);
  ds.AddColumn("valor", db::FieldType::Numeric);
  ds.AddColumn("fundacao", db::FieldType::Date);
  // A numeric value is given as text with a point. Row 1 holds "10.50", which the dataset shows as
  // "10,5", so locating and filtering can be tested against a text that differs from the stored
  // one.
  ds.AddRow({1, "São Paulo", "SP", "10.50", vx::TDate::Encode(1554, 1, 25)});
  ds.AddRow({2, "Campinas", "SP", "2", vx::TDate::Encode(1774, 7, 14)});
  ds.AddRow({3, "Curitiba", "PR", "100", vx::TDate::Encode(1693, 3, 29)});
  // The null valor and fundacao put this row first in ascending sorts and let it match the filter
  // valor = ''. Its lower-case name next to "Curitiba" tests comparisons that ignore case.
  ds.AddRow({4, "curitibanos", "SC", db::Value(), db::Value()});
  ds.AddRow({5, "Águas de Lindóia", "SP", "9.9", vx::TDate::Encode(1909, 1, 1)});
}

// Reads the codes in the order the dataset shows them by walking its own cursor, then goes back to
// the row it started on. The return is by position, not by key.
std::vector<int> Codes(DataSet& ds) {
  std::vector<int> out;
  const int at = ds.RecNo();
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(static_cast<int>(ds.FieldByName("codcidade").AsInteger()));
  // RecNo is 0 when there is no current row, as after an empty filter result. There is then no row
  // to go back to and the cursor stays at the end.
  if (at > 0) ds.SetRecNo(at);
  return out;
}

TEST(DataSetNavigation, CursorMovesAndReportsItsEnds) {
  MemDataSet ds;
  FillCities(ds);
  ds.Open();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  struct Passo {
    void (*move)(DataSet&);
    int recNo;
    bool bof, eof;
  };
  // The steps share one cursor, so each starts where the previous one ended and their order
  // matters. Bof and Eof tell of a move to or past an end, not of standing on the end row: Last
  // gives row 5 with Eof false, and Prior from row 2 gives row 1 with Bof false until a further
  // Prior finds nowhere to go. First sets Bof at once. SetRecNo(99) is brought back to the last
  // row, 5.
  const Passo passos[] = {
      {[](DataSet& d) { d.Next(); }, 2, false, false},
      {[](DataSet& d) { d.Last(); }, 5, false, false},
      {[](DataSet& d) { d.Next(); }, 0, false, true},   // after the last row: no current row
      {[](DataSet& d) { d.Prior(); }, 5, false, false},  // back onto the last
      {[](DataSet& d) { d.SetRecNo(2); }, 2, false, false},
      {[](DataSet& d) { d.Prior(); }, 1, false, false},
      {[](DataSet& d) { d.Prior(); }, 1, true, false},   // stays on the first
      {[](DataSet& d) { d.SetRecNo(99); }, 5, false, false},
      {[](DataSet& d) { d.First(); }, 1, true, false},
  };
  for (std::size_t i = 0; i < std::size(passos); ++i) {
    passos[i].move(ds);
    EXPECT_EQ(ds.RecNo(), passos[i].recNo) << "step " << i;
    EXPECT_EQ(ds.Bof(), passos[i].bof) << "step " << i;
    EXPECT_EQ(ds.Eof(), passos[i].eof) << "step " << i;
  }
  ds.Last();
  ds.Next();
  // Past the last row there is no current row, so a read throws instead of giving the values of
  // the row just left.
  EXPECT_THROW((void)ds.Value(0), DataSetError);
}

TEST(DataSetNavigation, LocateByTextOptionallyIgnoringCase) {
  MemDataSet ds;
  FillCities(ds);
  ds.Open();
  struct Caso {
    std::string fields;
    std::vector<db::Value> values;
    bool caseInsensitive, partial;
    int recNo;  // 0: not found, cursor unchanged
  };
  // Names are split at ";" with blanks around them ignored, and values pair with them by position.
  // A partial match takes the first row that fits: "curi" fits rows 3 and 4 and stops on 3. "10,5"
  // finds row 1, stored as "10.50", because the field's text is what is compared.
  const Caso casos[] = {
      {"codcidade", {3}, false, false, 3},
      {"nome", {"CURITIBA"}, false, false, 0},
      {"nome", {"CURITIBA"}, true, false, 3},
      {"nome", {"curi"}, true, true, 3},
      {"nome;uf", {"curitibanos", "SC"}, false, false, 4},
      {"uf; nome", {"SP", "Campinas"}, false, false, 2},
      {"valor", {"10,5"}, false, false, 1},  // compared on the field's text
  };
  for (const auto& c : casos) {
    // Starting on the last row shows that the search also finds rows before the cursor, and gives
    // a failed search a known position to have kept.
    ds.SetRecNo(5);
    const bool found = ds.Locate(c.fields, c.values, {c.caseInsensitive, c.partial});
    EXPECT_EQ(found, c.recNo != 0) << c.fields;
    EXPECT_EQ(ds.RecNo(), c.recNo != 0 ? c.recNo : 5) << c.fields;
  }
  // A request that cannot be carried out is an error, unlike a value not found, which returns
  // false: here an unknown field, then two fields with one value.
  EXPECT_THROW(ds.Locate("nada", {1}), DataSetError);
  EXPECT_THROW(ds.Locate("nome;uf", {"x"}), DataSetError);
}

TEST(DataSetEditing, StatesCurrentAndOldValues) {
  MemDataSet ds;
  FillCities(ds);
  ds.Open();
  // With cached updates Post ends the edit but leaves the change pending, so OldValue can go on
  // giving the value as read until ApplyUpdates.
  ds.SetCachedUpdates(true);
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
  EXPECT_THROW(ds.SetValue(1, "x"), DataSetError) << "values are set only while editing";

  ds.SetRecNo(2);
  ds.Edit();
  EXPECT_EQ(ds.state(), DataSet::State::Edit);
  ds.FieldByName("nome").SetValue("Campinas (nova)");
  EXPECT_EQ(ds.FieldByName("nome").AsString(), "Campinas (nova)");
  // During the edit the field has both values: the new one through AsString and the one before the
  // edit through OldValue.
  EXPECT_EQ(ds.FieldByName("nome").OldValue(), db::Value("Campinas"));
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("nome").AsString(), "Campinas") << "cancel restores the row";

  ds.Edit();
  ds.FieldByName("nome").SetValue("Campinas (nova)");
  ds.Post();
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
  EXPECT_EQ(ds.FieldByName("nome").OldValue(), db::Value("Campinas")) << "old value kept until applied";
  // The row already has a pending change. The old value must remain "Campinas", as read, and not
  // become "Campinas (nova)", the value this second edit starts from.
  ds.Edit();
  ds.FieldByName("nome").SetValue("Campinas 3");
  ds.Post();
  EXPECT_EQ(ds.FieldByName("nome").OldValue(), db::Value("Campinas")) << "a second edit keeps the value as read";
  // Applying makes the posted values the new starting point, so old and current value agree again.
  ds.ApplyUpdates();
  EXPECT_EQ(ds.FieldByName("nome").OldValue(), db::Value("Campinas 3"));

  ds.Append();
  EXPECT_EQ(ds.state(), DataSet::State::Insert);
  EXPECT_TRUE(ds.FieldByName("nome").IsNull());
  // SetText takes what a user would type: in "1.234,5" the point groups thousands and the comma
  // marks the decimals. AsString later gives "1234,5", without the grouping.
  ds.FieldByName("codcidade").SetText("6");
  ds.FieldByName("nome").SetText("Natal");
  ds.FieldByName("valor").SetText("1.234,5");
  ds.FieldByName("fundacao").SetText("25/12/1599");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 6);
  // The appended row stays current after Post, at the end because no sort is set.
  EXPECT_EQ(ds.RecNo(), 6);
  EXPECT_EQ(ds.FieldByName("valor").AsString(), "1234,5");
  EXPECT_EQ(ds.FieldByName("fundacao").AsString(), "25/12/1599");
  EXPECT_THROW(ds.FieldByName("fundacao").SetText("31/02/2025"), DataSetError);
}

TEST(DataSetEditing, CachedChangesAreAppliedOrCancelledTogether) {
  MemDataSet ds;
  FillCities(ds);
  ds.Open();
  ds.SetCachedUpdates(true);
  // One change of each kind, an edit, a delete and an insert, is left pending so that a single
  // CancelUpdates has to undo the three.
  ds.SetRecNo(1);
  ds.Edit();
  ds.FieldByName("uf").SetValue("XX");
  ds.Post();
  ds.SetRecNo(3);
  ds.Delete();
  ds.Append();
  ds.FieldByName("codcidade").SetValue(9);
  ds.Post();
  EXPECT_TRUE(ds.UpdatesPending());
  // Pending changes already show in navigation: code 3 is gone and code 9 is at the end, though
  // nothing has been applied.
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 4, 5, 9}));
  ds.CancelUpdates();
  EXPECT_FALSE(ds.UpdatesPending());
  // Sorting by code makes the expected list independent of the place where the restored row is put
  // back, and makes row 1 the city whose uf was edited.
  ds.SetSort("codcidade");
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 3, 4, 5})) << "delete restored, insert dropped";
  ds.SetRecNo(1);
  EXPECT_EQ(ds.FieldByName("uf").AsString(), "SP") << "edit undone";
}

TEST(DataSetFields, ClassNamesAndTexts) {
  MemDataSet ds;
  // A String column without a size becomes a TMemoField, while the next one, with size 10, becomes
  // a TStringField. The size alone makes the difference.
  ds.AddColumn("memo", db::FieldType::String);
  ds.AddColumn("texto", db::FieldType::String, 10);
  ds.AddColumn("blob", db::FieldType::Bytes);
  ds.AddColumn("i2", db::FieldType::SmallInt);
  ds.AddColumn("i4", db::FieldType::Integer);
  ds.AddColumn("i8", db::FieldType::LargeInt);
  ds.AddColumn("num", db::FieldType::Numeric);
  ds.AddColumn("dbl", db::FieldType::Float);
  ds.AddColumn("data", db::FieldType::Date);
  ds.AddColumn("datahora", db::FieldType::DateTime);
  ds.AddColumn("hora", db::FieldType::Time);
  ds.AddColumn("flag", db::FieldType::Boolean);
  // The values follow the order of the AddColumn calls above. The numeric text "1234.500" has
  // surplus zeros on purpose: the field's text drops them and gives "1234,5".
  ds.AddRow({"m", "t", db::Bytes{1, 2}, 2, 4, std::int64_t{8}, "1234.500", 0.1, vx::TDate::Encode(2026, 1, 1),
             vx::TDateTime::Encode(2026, 12, 14, 18, 59, 0), vx::TTime::Encode(7, 5, 3), true});
  ds.Open();
  struct Caso {
    const char* field;
    const char* className;
    const char* text;
  };
  const Caso casos[] = {
      {"memo", "TMemoField", "m"},
      {"texto", "TStringField", "t"},
      {"blob", "TBlobField", "\x01\x02"},
      {"i2", "TIntegerField", "2"},
      {"i4", "TIntegerField", "4"},
      {"i8", "TLargeintField", "8"},
      {"num", "TFloatField", "1234,5"},
      {"dbl", "TFloatField", "0,1"},
      {"data", "TDateField", "01/01/2026"},
      {"datahora", "TDateTimeField", "14/12/2026 18:59:00"},
      {"hora", "TTimeField", "07:05:03"},
      {"flag", "TBooleanField", "True"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ds.FieldByName(c.field).ClassName(), c.className) << c.field;
    EXPECT_EQ(ds.FieldByName(c.field).AsString(), c.text) << c.field;
  }
  EXPECT_EQ(ds.FieldByName("texto").size(), 10);
  // A declaration made while the dataset is open acts on the existing field. With currency on,
  // DisplayText gives 1234.5 as "R$ 1.234,50", with symbol, grouping and two decimals, where
  // AsString gave "1234,5".
  ds.DeclareField("num", platform::dataset::FieldDeclaration().Label("Valor").Currency(true));
  EXPECT_EQ(ds.FieldByName("num").DisplayText(), "R$ 1.234,50");
  EXPECT_EQ(ds.FieldByName("num").displayLabel(), "Valor");
}

// An integer read gives the whole number the row holds, exactly, or an error
// naming the field: never a fraction cut off, nor the cast of a value no
// integer holds. A numeric column's whole value ("2.00") is a whole number.
TEST(DataSetFields, AsIntegerOnlyForAWholeNumberInRange) {
  // Null reads as 0 and true as 1. The limits are those of a signed 64-bit integer: -2^63 fits,
  // 2^63 is one too many, both as text and as a double. "123.000000000000000001" must be refused
  // although a double would round it to 123, so numeric text cannot be judged by way of a double.
  // Incomplete forms such as ".5", "5." and "." are refused as well.
  struct Caso {
    db::Value valor;
    db::FieldType tipo;
    std::optional<std::int64_t> esperado;  // nullopt: DataSetError
  } casos[] = {
      {db::Value(), db::FieldType::Numeric, 0},
      {db::Value(true), db::FieldType::Boolean, 1},
      {db::Value(std::int64_t{-9}), db::FieldType::LargeInt, -9},
      {db::Value("123"), db::FieldType::Numeric, 123},
      {db::Value("2.00"), db::FieldType::Numeric, 2},
      {db::Value("-2.0"), db::FieldType::Numeric, -2},
      {db::Value("12345678901234567.00"), db::FieldType::Numeric, 12345678901234567},  // past 2^53: exact
      {db::Value("9223372036854775807"), db::FieldType::Numeric, std::numeric_limits<std::int64_t>::max()},
      {db::Value("-9223372036854775808"), db::FieldType::Numeric, std::numeric_limits<std::int64_t>::min()},
      {db::Value("1e3"), db::FieldType::String, std::nullopt},  // no stored integer text has an exponent
      {db::Value("123.000000000000000001"), db::FieldType::Numeric, std::nullopt},
      {db::Value(3.0), db::FieldType::Float, 3},
      {db::Value(-0x1p63), db::FieldType::Float, std::numeric_limits<std::int64_t>::min()},
      {db::Value("1.5"), db::FieldType::Numeric, std::nullopt},
      {db::Value("123.45"), db::FieldType::Numeric, std::nullopt},
      {db::Value("2.001"), db::FieldType::Numeric, std::nullopt},
      {db::Value("9223372036854775808"), db::FieldType::Numeric, std::nullopt},
      {db::Value("-9223372036854775809"), db::FieldType::Numeric, std::nullopt},
      {db::Value("9223372036854775808.00"), db::FieldType::Numeric, std::nullopt},
      {db::Value("1e300"), db::FieldType::String, std::nullopt},
      {db::Value("inf"), db::FieldType::String, std::nullopt},
      {db::Value("-infinity"), db::FieldType::String, std::nullopt},
      {db::Value("nan"), db::FieldType::String, std::nullopt},
      {db::Value("NaN"), db::FieldType::Numeric, std::nullopt},
      {db::Value("Infinity"), db::FieldType::Numeric, std::nullopt},
      {db::Value(".5"), db::FieldType::String, std::nullopt},
      {db::Value("5."), db::FieldType::String, std::nullopt},
      {db::Value("."), db::FieldType::String, std::nullopt},
      {db::Value("-.00"), db::FieldType::String, std::nullopt},
      {db::Value(""), db::FieldType::String, std::nullopt},
      {db::Value("12a"), db::FieldType::String, std::nullopt},
      {db::Value(2.5), db::FieldType::Float, std::nullopt},
      {db::Value(1e300), db::FieldType::Float, std::nullopt},
      {db::Value(0x1p63), db::FieldType::Float, std::nullopt},
      {db::Value(std::numeric_limits<double>::infinity()), db::FieldType::Float, std::nullopt},
      {db::Value(std::numeric_limits<double>::quiet_NaN()), db::FieldType::Float, std::nullopt},
      {db::Value(vx::TDate::Encode(2026, 1, 1)), db::FieldType::Date, std::nullopt},
  };
  for (const auto& c : casos) {
    // A new dataset per case, because the column type changes with the case and the row has to fit
    // it.
    MemDataSet ds;
    ds.AddColumn("quantidade", c.tipo);
    ds.AddRow({c.valor});
    ds.Open();
    const DataField& campo = ds.FieldByName("quantidade");
    // Names the failing case by its text in the test output, since the cases carry no name.
    SCOPED_TRACE(campo.AsString());
    if (c.esperado) {
      EXPECT_EQ(campo.AsInteger(), *c.esperado);
      continue;
    }
    // The exception is caught by hand because its message matters too: it has to name the field,
    // so that a user can tell which value was refused.
    try {
      (void)campo.AsInteger();
      ADD_FAILURE() << "read as " << campo.AsInteger();
    } catch (const DataSetError& e) {
      EXPECT_NE(std::string(e.what()).find("field \"quantidade\""), std::string::npos) << e.what();
    }
  }
}

// A number read gives what the row holds: the server's own words for the
// values a numeric column may hold besides numbers still read, texts beyond
// the machine form do not.
TEST(DataSetFields, AsFloatOfNumericTexts) {
  MemDataSet ds;
  ds.AddColumn("valor", db::FieldType::Numeric);
  // One row per text; the reads below follow this order with one Next between them, so a text
  // added here needs its own check in the same place. The first four are read, the last two
  // refused.
  for (const char* t : {"123.45", "NaN", "Infinity", "-Infinity", "inf", ".5"}) ds.AddRow({db::Value(t)});
  ds.Open();
  EXPECT_EQ(ds.FieldByName("valor").AsFloat(), 123.45);
  ds.Next();
  // NaN is unequal to itself, so it needs isnan where the other rows can be compared directly.
  EXPECT_TRUE(std::isnan(ds.FieldByName("valor").AsFloat()));
  ds.Next();
  EXPECT_EQ(ds.FieldByName("valor").AsFloat(), std::numeric_limits<double>::infinity());
  ds.Next();
  EXPECT_EQ(ds.FieldByName("valor").AsFloat(), -std::numeric_limits<double>::infinity());
  ds.Next();
  EXPECT_THROW((void)ds.FieldByName("valor").AsFloat(), DataSetError);
  ds.Next();
  EXPECT_THROW((void)ds.FieldByName("valor").AsFloat(), DataSetError);
}

// A money field (declared currency) takes a typed amount as the cents it
// shows, in a double and in a numeric column alike; a field that is no money
// keeps every decimal typed.
TEST(DataSetFields, AMoneyFieldTakesTheCentsItShows) {
  struct Caso {
    const char* digitado;
    db::Value dinheiro, numeroDinheiro, numero;  // Float currency, Numeric currency, Float plain
  };
  // Halves are rounded away from zero: 10,005 becomes 10.01 and -10,005 becomes -10.01. A point
  // groups thousands when a comma follows, so "1.555,5" is 1555.5, but stands for the decimal mark
  // in "25000.505". The numeric column keeps its amount as text with both cents, "1555.50", where
  // the double is 1555.5. Empty text gives null, not zero.
  const Caso casos[] = {
      {"100,455", 100.46, "100.46", 100.455},
      {"10,005", 10.01, "10.01", 10.005},
      {"-10,005", -10.01, "-10.01", -10.005},
      {"1.555,5", 1555.5, "1555.50", 1555.5},
      {"0,004", 0.0, "0.00", 0.004},
      {"25000.505", 25000.51, "25000.51", 25000.505},
      {"", db::Value(), db::Value(), db::Value()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digitado);
    MemDataSet ds;
    ds.AddColumn("dinheiro", db::FieldType::Float);
    ds.AddColumn("numerodinheiro", db::FieldType::Numeric);
    ds.AddColumn("numero", db::FieldType::Float);
    // The row starts with zeros and not nulls, so that the empty text of the last case has
    // something to clear.
    ds.AddRow({0.0, "0", 0.0});
    ds.DeclareField("dinheiro", platform::dataset::FieldDeclaration().Currency(true));
    ds.DeclareField("numerodinheiro", platform::dataset::FieldDeclaration().Currency(true));
    ds.Open();
    ds.Edit();
    // The same typed text goes to the three fields, so any difference between the results comes
    // from the column type or the currency declaration.
    for (const char* campo : {"dinheiro", "numerodinheiro", "numero"}) ds.FieldByName(campo).SetText(c.digitado);
    EXPECT_EQ(ds.FieldByName("dinheiro").Value(), c.dinheiro);
    EXPECT_EQ(ds.FieldByName("numerodinheiro").Value(), c.numeroDinheiro);
    EXPECT_EQ(ds.FieldByName("numero").Value(), c.numero);
  }
}

TEST(DataSetFields, DeclarationsSurviveReopen) {
  MemDataSet ds;
  FillCities(ds);
  // Declared before the first Open and, for uf below, while open: both have to be there after the
  // reopen.
  ds.DeclareField("nome", platform::dataset::FieldDeclaration().Label("Nome Cidade").Width(40));
  ds.Open();
  ds.DeclareField("uf", platform::dataset::FieldDeclaration().Visible(false).ReadOnly(true));
  // A window declaring one more property of a field keeps what the module declared.
  ds.DeclareField("nome", platform::dataset::FieldDeclaration().Currency(true));
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.FieldByName("nome").displayLabel(), "Nome Cidade");
  EXPECT_EQ(ds.FieldByName("nome").displayWidth(), 40);
  EXPECT_TRUE(ds.FieldByName("nome").currency());
  EXPECT_FALSE(ds.FieldByName("uf").visible());
  EXPECT_TRUE(ds.FieldByName("uf").readOnly());
  // A field without a declared label shows its column name.
  EXPECT_EQ(ds.FieldByName("codcidade").displayLabel(), "codcidade");
}

TEST(DataSetSortAndFilter, SortTexts) {
  struct Caso {
    std::string sort;
    std::vector<int> codes;
  };
  // By name, accents ignored, the order is Águas, Campinas, Curitiba, curitibanos, São Paulo: 5,
  // 2, 3, 4, 1. By valor it is null, 2, 9.9, 10.50, 100, so codes 4, 2, 5, 1, 3; comparing texts
  // would have put "100" before "2". Later columns break ties of earlier ones: "uf, nome" gives
  // PR, SC, then the three SP cities by name. An empty text keeps the order as read.
  const Caso casos[] = {
      {"", {1, 2, 3, 4, 5}},
      {"nome", {5, 2, 3, 4, 1}},  // case and accents ignored: Águas first, Curitiba before curitibanos
      {"nome DESC", {1, 4, 3, 2, 5}},
      {"uf desc, codcidade DESC", {5, 2, 1, 4, 3}},
      {"valor", {4, 2, 5, 1, 3}},  // numeric by value, null first
      {"fundacao asc", {4, 1, 3, 2, 5}},
      {"  uf ,  nome  ", {3, 4, 5, 2, 1}},
  };
  for (const auto& c : casos) {
    MemDataSet ds;
    FillCities(ds);
    ds.Open();
    ds.SetSort(c.sort);
    EXPECT_EQ(Codes(ds), c.codes) << "\"" << c.sort << "\"";
  }
}

TEST(DataSetSortAndFilter, SortErrors) {
  // Refused are an unknown column, an unknown direction, an empty item before or after a comma,
  // two directions for one column, and a separator other than the comma.
  for (const char* bad : {"nada", "nome DOWN", "nome,", "nome desc asc", ",uf", "nome; drop"}) {
    MemDataSet ds;
    FillCities(ds);
    ds.Open();
    EXPECT_THROW(ds.SetSort(bad), DataSetError) << bad;
    // The text has to be checked as a whole before the current order is touched.
    EXPECT_EQ(ds.Sort(), "") << "a bad text leaves the order as it was";
  }
  MemDataSet ds;
  FillCities(ds);
  // While the dataset is closed the text is accepted unchecked. The error comes from Open, which
  // then leaves the dataset closed.
  ds.SetSort("nada");
  EXPECT_THROW(ds.Open(), DataSetError) << "checked when the dataset opens";
  EXPECT_FALSE(ds.Active());
}

TEST(DataSetSortAndFilter, FilterTexts) {
  struct Caso {
    std::string filter;
    std::vector<int> codes;
  };
  // Column names and values are compared without regard to case. A like pattern covers the whole
  // value, so '%a' takes the names ending in "a", codes 3 and 5. Quoted '10,5' is matched on the
  // text shown, while unquoted 10.5 finds the same row, stored as "10.50". The text '' matches the
  // null valor of row 4, and a doubled quote inside a text stands for one quote.
  const Caso casos[] = {
      {"", {1, 2, 3, 4, 5}},
      {"uf = 'sp'", {1, 2, 5}},
      {"UF <> 'SP'", {3, 4}},
      {"nome like 'curi%'", {3, 4}},
      {"nome LIKE '%a'", {3, 5}},
      {"nome like '_guas%'", {5}},  // "_" is one character, also a two-byte one
      {"nome like 'SÃO%'", {1}},    // case of accented letters ignored too
      {"nome like 'sao p%'", {1}},  // and the accents: what a keyboard without them types
      {"nome like '%LINDOIA'", {5}},
      {"nome like 'águas%'", {5}},
      {"nome = 'sao paulo'", {}},   // a whole value keeps its accents
      {"nome = 'SÃO PAULO'", {1}},
      {"uf in ('PR', 'sc')", {3, 4}},
      {"uf = 'SP' and (nome like 'c%' or codcidade = 5)", {2, 5}},
      {"not uf = 'SP'", {3, 4}},
      {"valor = '10,5'", {1}},  // matched on display text
      {"valor = 10.5", {1}},
      {"fundacao = '14/07/1774'", {2}},
      {"valor = ''", {4}},
      {"nome = 'd''Oeste'", {}},
  };
  for (const auto& c : casos) {
    MemDataSet ds;
    FillCities(ds);
    ds.Open();
    ds.SetFilter(c.filter);
    EXPECT_EQ(Codes(ds), c.codes) << "\"" << c.filter << "\"";
    // RecordCount follows the filter: it counts the rows shown, not the five that were added.
    EXPECT_EQ(ds.RecordCount(), static_cast<int>(c.codes.size()));
  }
}

TEST(DataSetSortAndFilter, FilterErrorsNeverShowEveryRow) {
  // A filter is a small language of its own, not SQL passed on. Unknown operators such as "==" and
  // ">", unquoted words, unknown columns, unbalanced parentheses, empty lists, unclosed texts and
  // anything left after a complete condition are refused.
  for (const char* bad : {"uf == 'SP'", "uf = SP", "nada = 'x'", "uf = 'SP' and", "(uf = 'SP'", "uf = 'SP')",
                          "uf in 'SP'", "uf in ()", "uf = 'SP'; drop table x", "uf > 'A'", "uf = 'abc",
                          "uf = 'SP' or 1=1 --"}) {
    MemDataSet ds;
    FillCities(ds);
    ds.Open();
    // This filter leaves one row, Curitiba. A count of 1 afterwards therefore tells the kept
    // filter apart from none at all, 5 rows, and from a half-read uf = 'SP', 3 rows.
    ds.SetFilter("uf = 'PR'");
    EXPECT_THROW(ds.SetFilter(bad), DataSetError) << bad;
    EXPECT_EQ(ds.RecordCount(), 1) << "the previous filter stays: " << bad;
  }
}

TEST(DataSetSortAndFilter, HostileFilterIsBounded) {
  // The condition inside the 5000 parentheses is valid and the resolver accepts whatever name it
  // is given, so the refusal must come from the size or depth of the text. It has to arrive as a
  // DataSetError, not as an exhausted stack.
  const std::string deep = std::string(5000, '(') + "uf = 'SP'" + std::string(5000, ')');
  EXPECT_THROW((void)FilterExpression::Parse(deep, [](std::string_view) { return 0; }), DataSetError);
  EXPECT_THROW((void)FilterExpression::Parse(std::string(100000, 'a'), [](std::string_view) { return 0; }), DataSetError);
  // A pattern of many "%" is matched without back-tracking blow-up.
  EXPECT_FALSE(FilterExpression::Like(std::string(20000, 'a'), std::string(50, '%') + "b"));
}

TEST(DataSetSortAndFilter, LikeEscapesItsWildcards) {
  struct Caso {
    const char *texto, *padrao;
    bool casa;
  };
  // The doubled backslashes are C++ spelling: the first pattern is 50\%, in which the percent sign
  // is a plain character, so "50%" fits and "500" does not. An escaped backslash matches one
  // backslash. A lone backslash at the end escapes nothing and makes the match fail.
  for (const Caso& c : {Caso{"50%", "50\\%", true}, Caso{"500", "50\\%", false}, Caso{"a_b", "%a\\_b%", true},
                        Caso{"axb", "%a\\_b%", false}, Caso{"c:\\x", "c:\\\\x", true}, Caso{"c:x", "c:\\\\x", false},
                        Caso{"ab", "ab\\", false}})
    EXPECT_EQ(FilterExpression::Like(c.texto, c.padrao), c.casa) << c.texto << " like " << c.padrao;
}

TEST(DataSetSortAndFilter, RefreshKeepsSortFilterAndPosition) {
  MemDataSet ds;
  FillCities(ds);
  // The key lets the dataset find the current row again after its rows are rebuilt, when its
  // position may have changed.
  ds.SetKeyFields({"codcidade"});
  ds.Open();
  ds.SetFilter("uf = 'SP'");
  ds.SetSort("nome desc");
  // Among the SP cities by name descending the order is 1, 2, 5, so code 2 is at position 2.
  ASSERT_TRUE(ds.Locate("codcidade", {2}));
  const int recNo = ds.RecNo();
  // "Zé Doca" sorts before "São Paulo" in descending order, which pushes code 2 from position 2 to
  // 3. Keeping the position instead of the key would land on code 1.
  ds.AddRow({7, "Zé Doca", "SP", "1", db::Value()});  // a refresh with a new row first in order
  EXPECT_EQ(Codes(ds), (std::vector<int>{7, 1, 2, 5}));
  EXPECT_EQ(ds.FieldByName("codcidade").AsInteger(), 2) << "still on the same row, found by key";
  EXPECT_EQ(ds.RecNo(), recNo + 1);
  EXPECT_EQ(ds.Filter(), "uf = 'SP'");
}

TEST(DataSetSortAndFilter, FilterThatHidesTheCurrentRowLeavesACurrentRow) {
  struct Caso {
    int linha;  // current row before (1-based)
    const char* filtro;
    int codigo;  // current row after; 0: none
  };
  // When the current row is filtered out, the next row still shown takes its place: from row 4, uf
  // = 'SP' goes on to 5. If none follows, the cursor falls back to the last one shown: from row 5,
  // uf = 'PR' goes back to 3. With no row left the dataset stands at its end.
  for (const Caso& c : {Caso{5, "uf = 'PR'", 3}, Caso{4, "uf = 'SP'", 5}, Caso{1, "uf = 'PR'", 3},
                        Caso{2, "uf = 'XX'", 0}}) {
    MemDataSet ds;
    FillCities(ds);
    ds.Open();
    ds.SetRecNo(c.linha);
    ds.SetFilter(c.filtro);
    if (c.codigo == 0) {
      EXPECT_TRUE(ds.Eof()) << c.filtro;
    } else {
      // Stops here on failure, because reading a field without a current row would throw and hide
      // the reason.
      ASSERT_FALSE(ds.Eof()) << c.linha << " " << c.filtro;
      EXPECT_EQ(ds.FieldByName("codcidade").AsInteger(), c.codigo) << c.linha << " " << c.filtro;
    }
  }
}

// Records what a view would see.
class Gravador : public DataSetListener {
 public:
  std::vector<std::string> log;
  void DataSetChanged(DataSet&) override { log.push_back("changed"); }
  void FieldChanged(DataSet&, DataField& f) override { log.push_back("field " + f.name()); }
  void Scrolled(DataSet&) override { log.push_back("scrolled"); }
  // The state is logged as the number of its enum value; an opened dataset, which is in Browse,
  // gives "state 1".
  void StateChanged(DataSet& d) override { log.push_back("state " + std::to_string(static_cast<int>(d.state()))); }
};

TEST(DataSetEvents, RunInOrder) {
  MemDataSet ds;
  FillCities(ds);
  std::vector<std::string> log;
  // Makes a handler that logs its own name. The name is captured by value because the parameter is
  // gone by the time the handler runs; the log is shared by reference.
  auto rec = [&](const char* name) { return [&log, name](DataSet&) { log.push_back(name); }; };
  ds.events.beforeInsert = rec("beforeInsert");
  ds.events.onNewRecord = rec("onNewRecord");
  ds.events.afterInsert = rec("afterInsert");
  ds.events.beforeEdit = rec("beforeEdit");
  ds.events.afterEdit = rec("afterEdit");
  ds.events.beforePost = rec("beforePost");
  ds.events.afterPost = rec("afterPost");
  ds.events.beforeDelete = rec("beforeDelete");
  ds.events.afterDelete = rec("afterDelete");
  ds.events.afterScroll = rec("afterScroll");
  ds.events.onStateChange = rec("state");
  ds.events.onDataChange = rec("dataChange");
  ds.events.onFieldChange = [&](DataSet&, DataField& f) { log.push_back("field " + f.name()); };
  ds.Open();
  struct Caso {
    void (*run)(DataSet&);
    std::vector<std::string> events;
  };
  // The cases run on one dataset and depend on their order: Edit opens the edit that the next two
  // cases write to and Post ends. The state changes before onDataChange, so a handler there
  // already sees the new state. onNewRecord comes between the two, which lets it fill in a new row
  // before the change is announced. Cancel has no before or after event of its own here, and
  // Delete reports the scroll after afterDelete.
  const Caso casos[] = {
      {[](DataSet& d) { d.Next(); }, {"afterScroll"}},
      {[](DataSet& d) { d.Edit(); }, {"beforeEdit", "state", "afterEdit"}},
      {[](DataSet& d) { d.FieldByName("uf").SetValue("RJ"); }, {"field uf"}},
      {[](DataSet& d) { d.FieldByName("uf").SetValue("RJ"); }, {}},  // same value: no change
      {[](DataSet& d) { d.Post(); }, {"beforePost", "state", "dataChange", "afterPost"}},
      {[](DataSet& d) { d.Append(); }, {"beforeInsert", "state", "onNewRecord", "dataChange", "afterInsert"}},
      {[](DataSet& d) { d.Cancel(); }, {"state", "dataChange"}},
      {[](DataSet& d) { d.Delete(); }, {"beforeDelete", "dataChange", "afterDelete", "afterScroll"}},
      {[](DataSet& d) { d.SetSort("nome"); }, {"dataChange", "afterScroll"}},
      {[](DataSet& d) { d.SetFilter("uf = 'SP'"); }, {"dataChange", "afterScroll"}},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    // Drops what Open and the previous case logged, so that the comparison covers one operation.
    log.clear();
    casos[i].run(ds);
    EXPECT_EQ(log, casos[i].events) << "case " << i;
  }
}

TEST(DataSetEvents, BeforeEventThatThrowsStopsTheOperation) {
  MemDataSet ds;
  FillCities(ds);
  ds.Open();
  ds.events.beforePost = [](DataSet& d) {
    // The appended row has a null nome, which AsString gives as empty text, so the first Post is
    // refused here.
    if (d.FieldByName("nome").AsString().empty()) throw DataSetError("Nome Não Informado");
  };
  ds.events.beforeDelete = [](DataSet&) { throw DataSetError("no"); };
  ds.Append();
  EXPECT_THROW(ds.Post(), DataSetError);
  EXPECT_EQ(ds.state(), DataSet::State::Insert) << "the typed row is kept for the user to fix";
  // The same row is still being inserted, so it can be completed and posted again without a second
  // Append.
  ds.FieldByName("nome").SetValue("Natal");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 6);
  EXPECT_THROW(ds.Delete(), DataSetError);
  EXPECT_EQ(ds.RecordCount(), 6);
}

TEST(DataSetEvents, ViewsArePausedWhileControlsAreDisabled) {
  MemDataSet ds;
  FillCities(ds);
  Gravador view;
  // Added before Open, so the view also hears the opening.
  ds.AddListener(&view);
  ds.Open();
  EXPECT_EQ(view.log, (std::vector<std::string>{"state 1", "changed", "scrolled"}));
  view.log.clear();
  ds.DisableControls();
  // Pauses are counted: two calls here need two EnableControls below before the view hears
  // anything again.
  ds.DisableControls();  // nested pauses
  ds.SetSort("nome");
  ds.SetFilter("uf = 'SP'");
  // Walking the rows would otherwise send the view a scroll for each move.
  for (ds.First(); !ds.Eof(); ds.Next()) {
  }
  ds.First();
  ds.Edit();
  ds.FieldByName("nome").SetValue("X");
  ds.Post();
  ds.EnableControls();
  EXPECT_TRUE(view.log.empty()) << "still paused once";
  ds.EnableControls();
  // Notices from the pause are dropped, not queued. The single "changed" stands for the sort, the
  // filter, the moves and the edit, so a view has to reread everything on it.
  EXPECT_EQ(view.log, (std::vector<std::string>{"changed"})) << "one rebuild at the end";
  view.log.clear();
  ds.RemoveListener(&view);
  ds.Next();
  EXPECT_TRUE(view.log.empty());
}

// A view that records its own end and the end of the datasets it listens to.
class Vigia : public Gravador {
 public:
  // Addresses kept for comparison. By the time a test looks at them the dataset is gone, so they
  // must not be followed.
  std::vector<DataSet*> perdidos;
  void DataSetDestroyed(DataSet& d) override { perdidos.push_back(&d); }
};

TEST(DataSetListeners, EitherSideMayGoFirst) {
  // The dataset goes first: each listener hears it once and can still go.
  {
    auto vigia = std::make_unique<Vigia>();
    auto outro = std::make_unique<Vigia>();
    auto dados = std::make_unique<MemDataSet>();
    // The address is taken beforehand because the pointer is empty after reset, and the listeners'
    // records are compared with it.
    DataSet* endereco = dados.get();
    FillCities(*dados);
    dados->AddListener(vigia.get());
    dados->AddListener(outro.get());
    dados.reset();
    EXPECT_EQ(vigia->perdidos, std::vector<DataSet*>{endereco});
    EXPECT_EQ(outro->perdidos, std::vector<DataSet*>{endereco});
    vigia.reset();  // leaves nothing: the dataset is no longer there to leave
  }
  // The listener goes first: the dataset no longer calls it.
  {
    MemDataSet dados;
    FillCities(dados);
    Gravador fica;
    auto vai = std::make_unique<Gravador>();
    // Added first, so that it would be the first one called if its destruction left it in the
    // list.
    dados.AddListener(vai.get());
    dados.AddListener(&fica);
    // There is no RemoveListener call: destroying a listener has to take it off the dataset's list
    // by itself.
    vai.reset();
    dados.Open();
    EXPECT_EQ(fica.log, (std::vector<std::string>{"state 1", "changed", "scrolled"}));
  }
  // One listener destroys another while both are being told: the second is not reached.
  {
    MemDataSet dados;
    FillCities(dados);
    auto segundo = std::make_unique<Gravador>();
    struct Derruba : DataSetListener {
      std::unique_ptr<Gravador>* alvo = nullptr;
      // Runs in the middle of the notice, before the second listener has had its turn, so the
      // dataset must not go on with a pointer it took from the list earlier. On later state
      // changes the pointer is already empty and reset does nothing.
      void StateChanged(DataSet&) override { alvo->reset(); }
    } primeiro;
    primeiro.alvo = &segundo;
    dados.AddListener(&primeiro);
    dados.AddListener(segundo.get());
    dados.Open();
    EXPECT_EQ(segundo, nullptr);
    dados.Next();  // and later notices go to the one that is left
  }
  // A listener bound to two datasets leaves both; a copy is bound to neither.
  {
    MemDataSet a, b;
    FillCities(a);
    FillCities(b);
    auto vigia = std::make_unique<Vigia>();
    a.AddListener(vigia.get());
    b.AddListener(vigia.get());
    // Copied after the original was added to both datasets but before either opens. Its log starts
    // empty, so it stays empty only if the registrations were not copied along with the listener.
    auto copia = std::make_unique<Vigia>(*vigia);
    a.Open();
    EXPECT_TRUE(copia->log.empty());
    copia.reset();
    // The listener goes while one dataset is open and the other still closed. The two calls below
    // make both send notices, which would reach a destroyed object if either had kept it.
    vigia.reset();
    b.Open();
    a.Close();
  }
}

}  // namespace
