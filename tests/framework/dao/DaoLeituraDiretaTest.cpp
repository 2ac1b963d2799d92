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
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t Inteiro = 7, Pequeno = 7;
  int64_t Grande = 7, GrandeDeInteiro = 7;
  std::string Texto = "antes", Variavel = "antes";
  double Real = 7.5;
  bool Logico = true;
  TDateTime Momento = TDateTime(7.25), Dia = TDateTime(7.25);
  double DeNumerico = 7.5;
};

const TvxTipo& TTiposT::VxTipo() {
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
    conn().ExecuteRaw("drop table if exists tipos");
    conn().ExecuteRaw(
        "create table tipos (id serial primary key, inteiro integer, pequeno smallint, grande bigint, "
        "grandedeinteiro integer, texto text, variavel varchar(20), real float8, logico boolean, "
        "momento timestamp, dia date, denumerico numeric(15,4))");
  }
};

struct Linha {
  const char* nome;
  const char* valores;  // of the columns after id, in their order
};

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
  const auto& lista = dao->Order("id")->Find(0)->Itens();
  ASSERT_EQ(lista.Count(), std::size(linhas));

  // The same rows, one entity at a time through the general field view.
  platform::dataset::Query q(conn());
  std::string sql;
  TvxSQL(TTiposT::VxTipo(), true).Select(sql);
  q.SetSQL(sql + " order by t.id");
  q.Open();
  TvxRTTI rtti(TTiposT::VxTipo(), true);
  size_t i = 0;
  for (q.First(); !q.Eof(); q.Next(), ++i) {
    TTiposT geral;
    rtti.DataSetToEntity(q, geral);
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
  EXPECT_EQ(lista[2].Momento.value, 7.25) << "a zero day count is null";
  EXPECT_EQ(lista[3].Momento.value, -1.25);
  EXPECT_EQ(lista[4].Momento.value, TDateTime::Encode(2024, 3, 1).value);
}

}  // namespace
