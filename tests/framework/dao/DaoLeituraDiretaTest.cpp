// Lists read through the data-access object take plain values straight from the
// result; a single entity is filled through the general field view. Both must
// give the same entity for every kind of column, null, zero date and edge value.
#include <gtest/gtest.h>

#include <string>

#include "DaoFixture.h"
#include "framework/RTTIHelper.h"
#include "framework/TransferenciaValor.h"
#include "framework/dao/TvxDAO.h"
#include "framework/dao/TvxRTTI.h"
#include "framework/dao/TvxSQL.h"
#include "platform/dataset/Query.h"

using namespace vx;

namespace {

// Defaults other than zero show where a null leaves the property untouched.
class TTiposT : public TvxEntidade {
  // The macro has to declare VxTipo, since the class body does not and the definition follows
  // below.
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t Inteiro = 7, Pequeno = 7;
  // The second one is a 64-bit property over a 32-bit column, so the value must be widened with
  // its sign kept, as the -5 in the first row shows.
  int64_t Grande = 7, GrandeDeInteiro = 7;
  std::string Texto = "antes", Variavel = "antes";
  double Real = 7.5;
  bool Logico = true;
  // 7.25 is seven days and six hours after the zero day, so both the day and the time part show
  // whether a null left the property alone.
  TDateTime Momento = TDateTime(7.25), Dia = TDateTime(7.25);
  // Reads a numeric(15,4) column. TDiretosT has no such property, and a list of TTiposT is
  // therefore refused by ResultToEntityList.
  double DeNumerico = 7.5;
};

const TvxTipo& TTiposT::VxTipo() {
  // Built on the first call and kept for the whole run, so the reference returned stays valid for
  // the objects that work with it. The column names must match the table created in SetUp.
  static const TvxTipo t = DeclaraTipo<TTiposT>(
      "Teste.TTiposT", {Tabela("tipos", "tipos", "t")},
      {VX_PROP(TTiposT, Id, Campo("id", "id", "t"), PKPg{}, AutoIncPG{}),
       VX_PROP(TTiposT, Inteiro, Campo("inteiro", "", "t")), VX_PROP(TTiposT, Pequeno, Campo("pequeno", "", "t")),
       VX_PROP(TTiposT, Grande, Campo("grande", "", "t")),
       VX_PROP(TTiposT, GrandeDeInteiro, Campo("grandedeinteiro", "", "t")),
       VX_PROP(TTiposT, Texto, Campo("texto", "", "t")), VX_PROP(TTiposT, Variavel, Campo("variavel", "", "t")),
       VX_PROP(TTiposT, Real, Campo("real", "", "t")), VX_PROP(TTiposT, Logico, Campo("logico", "", "t")),
       VX_PROP(TTiposT, Momento, Campo("momento", "", "t")), VX_PROP(TTiposT, Dia, Campo("dia", "", "t")),
       VX_PROP(TTiposT, DeNumerico, Campo("denumerico", "", "t"))});
  return t;
}

class DaoLeituraDireta : public daotest::DaoFixture {
 protected:
  void SetUp() override {
    DaoFixture::SetUp();
    if (IsSkipped()) return;
    // The base fixture drops only its own tables, so this one may still be there from the test
    // before.
    conn().ExecuteRaw("drop table if exists tipos");
    // Every column but the key may be null, which the row of nulls needs. The serial key follows
    // the order of insertion, so sorting by id gives the rows in the order of the test's array.
    conn().ExecuteRaw(
        "create table tipos (id serial primary key, inteiro integer, pequeno smallint, grande bigint, "
        "grandedeinteiro integer, texto text, variavel varchar(20), real float8, logico boolean, "
        "momento timestamp, dia date, denumerico numeric(15,4))");
  }
};

// One row to insert: a label for failure messages, and SQL literals pasted as they stand into the
// insert statement.
struct Linha {
  const char* nome;
  const char* valores;  // of the columns after id, in their order
};

// Reads the same rows twice, as a list through Find and one by one through DataSetToEntity, and
// compares them property by property.
TEST_F(DaoLeituraDireta, ListaEEntidadeUnicaLeemOMesmoValor) {
  const Linha linhas[] = {
      {"plain values",
       "2147483647, -32768, 9223372036854775807, -5, 'ação', 'x', 1.25, true, '2024-01-02 03:04:05.678', "
       "'2025-06-30', 12.3456"},
      {"all null", "null, null, null, null, null, null, null, null, null, null, null"},
      {"empty text, false, zero day count",
       "0, 0, 0, 0, '', '', 0, false, '1899-12-30 00:00:00', '1899-12-30', 0"},
      {"before the epoch day, rounding to the next day, special numbers",
       "-1, 1, -1, 1, ' a ', 'b', 'NaN', false, '1899-12-29 06:00:00', '0001-01-01', -0.0001"},
      {"microseconds round to a whole day", "1, 1, 1, 1, 'z', 'z', '-Infinity', true, '2024-02-29 23:59:59.9996', "
                                            "'9999-12-31', 1"},
  };
  for (const Linha& l : linhas)
    conn().ExecuteRaw(std::string("insert into tipos (inteiro, pequeno, grande, grandedeinteiro, texto, variavel, real, "
                                  "logico, momento, dia, denumerico) values (") +
                      l.valores + ")");

  auto dao = TvxDAO<TTiposT>::New(conn(), true);
  // The order is needed because lista[i], linhas[i] and the i-th row of the query below are taken
  // to be the same row.
  const auto& lista = dao->Order("id")->Find(0)->Itens();
  ASSERT_EQ(lista.Count(), std::size(linhas));

  // The same rows, one entity at a time through the general field view.
  platform::dataset::Query q(conn());
  std::string sql;
  // Builds the select from the same type description the data-access object works with; the "t" in
  // the added order is the table alias declared there.
  TvxSQL(TTiposT::VxTipo(), true).Select(sql);
  q.SetSQL(sql + " order by t.id");
  q.Open();
  TvxRTTI rtti(TTiposT::VxTipo(), true);
  size_t i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    // A new entity for each row, so that a null shows the declared default and not the value of
    // the row before.
    TTiposT geral;
    rtti.DataSetToEntity(q, geral);
    // Goes through the type's own property list, so a property added to the entity is compared
    // without a change here.
    for (const auto& p : TTiposT::VxTipo().Propriedades) {
      const TVariant direto = GetValueUnwrapped(p, &lista[i]);
      const TVariant esperado = GetValueUnwrapped(p, &geral);
      // NaN is not equal to itself; its text is.
      EXPECT_EQ(direto.ToText(), esperado.ToText()) << linhas[i].nome << ": " << p.Nome;
      if (p.Nome != "Real") {
        EXPECT_TRUE(direto == esperado) << linhas[i].nome << ": " << p.Nome;
      }
    }
  }

  // A few values spelled out, so that both paths cannot be wrong together.
  EXPECT_EQ(lista[0].Inteiro, 2147483647);
  EXPECT_EQ(lista[0].Grande, 9223372036854775807LL);
  EXPECT_EQ(lista[0].Texto, "ação");
  EXPECT_EQ(lista[0].Momento.value, TDateTime::Encode(2024, 1, 2, 3, 4, 5, 678).value);
  EXPECT_EQ(lista[1].Inteiro, 7) << "a null leaves the property as it was";
  EXPECT_EQ(lista[1].Texto, "") << "a null text empties the property";
  EXPECT_FALSE(lista[1].Logico) << "a null Boolean is false";
  // 1899-12-30 00:00:00 is day zero of TDateTime. It is taken as no date, so the default of 7.25
  // stays.
  EXPECT_EQ(lista[2].Momento.value, 7.25) << "a zero day count is null";
  // Before the zero day the time part counts away from zero: one day back is -1, and 06:00 adds a
  // quarter in the same direction, giving -1.25 and not -0.75.
  EXPECT_EQ(lista[3].Momento.value, -1.25);
  // 23:59:59.9996 rounds up to a full 24 hours, and the carry has to move the date too: the day
  // after 29 February 2024 is 1 March.
  EXPECT_EQ(lista[4].Momento.value, TDateTime::Encode(2024, 3, 1).value);
}

// Every property of this one reads its column as it stands, so a list of it
// is filled straight from the result, without a dataset.
class TDiretosT : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t Inteiro = 7, Pequeno = 7;
  int64_t Grande = 7, GrandeDeInteiro = 7;
  std::string Texto = "antes", Variavel = "antes";
  double Real = 7.5;
  bool Logico = true;
  // Zona reads a column with a time zone, so its text from the server carries an offset that must
  // be taken into account.
  TDateTime Momento = TDateTime(7.25), Dia = TDateTime(7.25), Zona = TDateTime(7.25);
};

// Describes the second entity over its own table, with the alias "d" that the sorting below has to
// use.
const TvxTipo& TDiretosT::VxTipo() {
  static const TvxTipo t = DeclaraTipo<TDiretosT>(
      "Teste.TDiretosT", {Tabela("diretos", "diretos", "d")},
      {VX_PROP(TDiretosT, Id, Campo("id", "id", "d"), PKPg{}, AutoIncPG{}),
       VX_PROP(TDiretosT, Inteiro, Campo("inteiro", "", "d")), VX_PROP(TDiretosT, Pequeno, Campo("pequeno", "", "d")),
       VX_PROP(TDiretosT, Grande, Campo("grande", "", "d")),
       VX_PROP(TDiretosT, GrandeDeInteiro, Campo("grandedeinteiro", "", "d")),
       VX_PROP(TDiretosT, Texto, Campo("texto", "", "d")), VX_PROP(TDiretosT, Variavel, Campo("variavel", "", "d")),
       VX_PROP(TDiretosT, Real, Campo("real", "", "d")), VX_PROP(TDiretosT, Logico, Campo("logico", "", "d")),
       VX_PROP(TDiretosT, Momento, Campo("momento", "", "d")), VX_PROP(TDiretosT, Dia, Campo("dia", "", "d")),
       VX_PROP(TDiretosT, Zona, Campo("zona", "", "d"))});
  return t;
}

// Three readings of each row must agree: the list filled straight from a result, the list from
// Find, and a single entity filled through the general view, which serves as the reference.
TEST_F(DaoLeituraDireta, ListaLidaDoResultadoSemDatasetLeOMesmoValor) {
  // Only this test uses the table, so it is made here and not in SetUp; the drop removes what an
  // earlier run may have left.
  conn().ExecuteRaw("drop table if exists diretos");
  conn().ExecuteRaw(
      "create table diretos (id serial primary key, inteiro integer, pequeno smallint, grande bigint, "
      "grandedeinteiro integer, texto text, variavel varchar(20), real float8, logico boolean, "
      "momento timestamp, dia date, zona timestamptz)");
  // PostgreSQL prints as many fraction digits as a value needs, so the rows run through none, one,
  // two, three, four and six digits. The offsets include one with minutes (+05:30), and the dates
  // reach from the first day of year 1 to the end of 9999.
  const Linha linhas[] = {
      {"plain values and integer limits",
       "2147483647, -32768, 9223372036854775807, -2147483648, 'ação', 'x', 1.25, true, '2024-01-02 03:04:05.678', "
       "'2025-06-30', '2024-01-02 03:04:05.678+00'"},
      {"all null", "null, null, null, null, null, null, null, null, null, null, null"},
      {"empty text, false, zero day count",
       "0, 0, 0, 0, '', '', 0, false, '1899-12-30 00:00:00', '1899-12-30', '1899-12-30 00:00:00-03'"},
      {"one digit of fraction; before the epoch day",
       "-1, 1, -1, 1, ' a ', 'b', 'NaN', false, '2024-01-02 03:04:05.1', '0001-01-01', '1899-12-29 06:00:00-03'"},
      {"two and four digits of fraction", "1, 1, 1, 1, 'z', 'z', '-Infinity', true, '2024-01-02 03:04:05.12', "
                                          "'9999-12-31', '2024-01-02 03:04:05.1234+05:30'"},
      {"six digits; half a millisecond rounds up", "1, 1, 1, 1, 'z', 'z', -0.0, true, '2024-01-02 03:04:05.123456', "
                                                    "'2024-02-29', '2024-01-02 03:04:05.0005-03'"},
      {"microseconds round to a whole day; far from the epoch",
       // A day after the first: the session works in the program's zone, whose
       // local mean time (-03:06:28) would carry the first day's midnight into 1 BC.
       "1, 1, 1, 1, 'z', 'z', 1e-300, true, '2024-02-29 23:59:59.9996', '2024-02-29', '0001-01-02 00:00:00.5-03'"},
      {"before the epoch day with a time; last millisecond",
       "1, 1, 1, 1, 'z', 'z', 1e300, true, '1899-12-29 06:00:00', '1899-12-29', '9999-12-30 23:59:59.999-03'"},
      {"first day", "1, 1, 1, 1, 'z', 'z', 1, true, '0001-01-01 00:00:00.0005', '0001-01-01', null"},
  };
  for (const Linha& l : linhas)
    conn().ExecuteRaw(std::string("insert into diretos (inteiro, pequeno, grande, grandedeinteiro, texto, variavel, "
                                  "real, logico, momento, dia, zona) values (") +
                      l.valores + ")");

  std::string sql;
  // The same text later feeds both the direct reading and the query, so the columns and the row
  // order cannot differ between them.
  TvxSQL(TDiretosT::VxTipo(), true).Select(sql);
  sql += " order by d.id";
  // This list is read from the result; the other entity, with a property the
  // general view must read, is not (and its list is left as it was).
  TvxRTTI rtti(TDiretosT::VxTipo(), true);
  TvxEntidadeLista<TDiretosT> doResultado;
  // The return value says whether the type could be read this way at all. It is asserted first,
  // because the comparisons below index into the list.
  ASSERT_TRUE(rtti.ResultToEntityList(conn().ExecuteRaw(sql), doResultado));
  ASSERT_EQ(doResultado.Count(), std::size(linhas));
  {
    std::string outro;
    TvxSQL(TTiposT::VxTipo(), true).Select(outro);
    conn().ExecuteRaw("insert into tipos (inteiro) values (1)");
    TvxEntidadeLista<TTiposT> antes;
    // One element put in beforehand makes a change visible: a row appended would make the count 2,
    // and an emptied list would make it 0.
    antes.Add();
    EXPECT_FALSE(TvxRTTI(TTiposT::VxTipo(), true).ResultToEntityList(conn().ExecuteRaw(outro), antes));
    EXPECT_EQ(antes.Count(), 1u);
  }

  auto dao = TvxDAO<TDiretosT>::New(conn(), true);
  const auto& lista = dao->Order("id")->Find(0)->Itens();
  ASSERT_EQ(lista.Count(), std::size(linhas));

  platform::dataset::Query q(conn());
  q.SetSQL(sql);
  q.Open();
  size_t i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    TDiretosT geral;
    rtti.DataSetToEntity(q, geral);
    for (const auto& p : TDiretosT::VxTipo().Propriedades) {
      // Both lists are checked against the same reference entity in one loop body.
      for (const TDiretosT* direto : {&lista[i], &doResultado[i]}) {
        const TVariant v = GetValueUnwrapped(p, direto);
        const TVariant esperado = GetValueUnwrapped(p, &geral);
        EXPECT_EQ(v.ToText(), esperado.ToText()) << linhas[i].nome << ": " << p.Nome;
        if (p.Nome != "Real") {
          EXPECT_TRUE(v == esperado) << linhas[i].nome << ": " << p.Nome;
        }
      }
    }
  }

  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would only
  // be applied after the literal.
  EXPECT_EQ(lista[0].GrandeDeInteiro, -2147483647 - 1);
  EXPECT_EQ(lista[1].Zona.value, 7.25) << "a null leaves the property as it was";
  // The fraction .1 means a tenth of a second, 100 milliseconds and not 1. In the same way .12 is
  // 120, and .123456 rounds to 123.
  EXPECT_EQ(lista[3].Momento.value, TDateTime::Encode(2024, 1, 2, 3, 4, 5, 100).value);
  EXPECT_EQ(lista[4].Momento.value, TDateTime::Encode(2024, 1, 2, 3, 4, 5, 120).value);
  EXPECT_EQ(lista[5].Momento.value, TDateTime::Encode(2024, 1, 2, 3, 4, 5, 123).value);
  EXPECT_EQ(lista[6].Momento.value, TDateTime::Encode(2024, 3, 1).value);
  EXPECT_EQ(lista[7].Momento.value, -1.25);
  // Half a millisecond rounds up to one, here on the earliest day in the table.
  EXPECT_EQ(lista[8].Momento.value, TDateTime::Encode(1, 1, 1, 0, 0, 0, 1).value);
}

// A date-time the usual form does not fit is read the long way, which names
// what is wrong with it.
TEST_F(DaoLeituraDireta, ValorForaDoTipoNaListaFalhaComOMesmoErro) {
  TvxRTTI rtti(TDiretosT::VxTipo(), true);
  TvxEntidadeLista<TDiretosT> lista;
  // Gives back the error text, or "no error" if the value was accepted, so that a wrongly read
  // date fails the search below.
  const auto le = [&](const std::string& sql) {
    try {
      (void)rtti.ResultToEntityList(conn().ExecuteRaw(sql), lista);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The result has the single column momento, so nothing else in it can cause the error.
  // PostgreSQL prints this value as a word, with no date in it to read.
  EXPECT_NE(le("select 'infinity'::timestamp as momento").find("is not a date-time"), std::string::npos);
  // The text starts like an ordinary date-time and only the trailing BC differs; if the rest were
  // ignored, it would be read as the year 2024.
  EXPECT_NE(le("select '2024-01-02 03:04:05 BC'::timestamp as momento").find("is not a date-time"), std::string::npos);
}

}  // namespace
