// Reads of the data-access object against the test cluster.
#include <gtest/gtest.h>

#include <thread>

#include "DaoFixture.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxDAO.h"
#include "platform/db/DbError.h"

using namespace vx;
using daotest::TItemT;
using daotest::TParticipanteT;

namespace {

// Reads participante joined with cidade through the data-access object, covering filters, order,
// counts, grouped selects, single fields and errors. Filters and order gather on the object along
// a chain; Find runs the statement and uses them up, while Count leaves them for the read that
// follows. Statements are also kept in a pool that belongs to the thread, not to one object, which
// some tests inspect. The expected names and counts all rest on the four people inserted by SetUp.
class DaoLeitura : public daotest::DaoFixture {
 protected:
  void SetUp() override {
    DaoFixture::SetUp();
    if (IsSkipped()) return;
    // The codes follow the order of insertion: Curitiba 1, Londrina 2, Santos 3.
    conn().ExecuteRaw("insert into cidade (nomecidade, uf) values ('Curitiba', 'PR'), ('Londrina', 'PR'), ('Santos', 'SP')");
    // Three people live in PR and only Davi in SP. Bruno alone has a null ativo, only Ana has a
    // date, and Carla's obs is empty text where Bruno's is null.
    conn().ExecuteRaw(
        "insert into participante (codcidade, razaosocial, ativo, limite, cadastro, obs) values "
        "(1, 'Ana', true, 10.5, '2024-01-02 03:04:05', 'x'), (1, 'Bruno', null, 20, null, null), "
        "(2, 'Carla', false, 30, null, ''), (3, 'Davi', true, 40, null, null)");
  }
  // Gives a new object on each call, so the filters of one chain cannot reach another.
  ivxDAO<TParticipanteT>::Ptr Dao() { return TvxDAO<TParticipanteT>::New(conn(), true); }
};

TEST_F(DaoLeitura, FindReadsRowsWithTheirJoinedColumns) {
  auto dao = Dao()->Find(0);
  ASSERT_EQ(dao->Itens().Count(), 4u);
  const TParticipanteT& ana = dao->Itens()[0];
  EXPECT_EQ(ana.Razaosocial, "Ana");
  EXPECT_EQ(ana.Nomecidade, "Curitiba") << "read through the select alias";
  EXPECT_EQ(ana.Uf, "PR");
  EXPECT_TRUE(ana.Ativo);
  EXPECT_DOUBLE_EQ(ana.Limite, 10.5);
  EXPECT_EQ(ana.Cadastro.value, TDateTime::Encode(2024, 1, 2, 3, 4, 5).value);
  EXPECT_EQ(ana.Obs, Nullable<std::string>("x"));
  EXPECT_FALSE(dao->Itens()[1].Obs.HasValue());
  // The argument of Find limits the rows: 1 gives one of the four, 0 gives them all.
  EXPECT_EQ(dao->Find(1)->Itens().Count(), 1u);
}

TEST_F(DaoLeitura, FiltersOrderAndTheirLifetime) {
  struct Caso {
    const char* nome;
    // Adds the case's filters to the object it is given and returns it; nothing is read until the
    // loop calls Find.
    std::function<ivxDAO<TParticipanteT>::Ptr(ivxDAO<TParticipanteT>::Ptr)> cadeia;
    std::vector<std::string> esperado;
  };
  // Conditions of separate calls are joined by "and": PR leaves Ana, Bruno and Carla, and a limit
  // above 15 then drops Ana with 10.5. An empty "in" list matches nobody, while an empty "not in"
  // list keeps everybody. Cases that expect several names set an order, because the names are
  // compared in sequence.
  const Caso casos[] = {
      {"igual", [](auto d) { return d->AddWhere("uf", "SP", twIgual); }, {"Davi"}},
      {"coluna desconhecida nada filtra", [](auto d) { return d->AddWhere("nada", 1, twIgual)->Order("razaosocial"); },
       {"Ana", "Bruno", "Carla", "Davi"}},
      {"dois grupos", [](auto d) { return d->AddWhere("uf", "PR", twIgual)->AddWhere("limite", 15.0, twMaior); },
       {"Bruno", "Carla"}},
      {"ou",
       [](auto d) {
         // The conditions of one AddWhereOr call are alternatives: Ana matches by name, Davi by
         // city 3.
         return d->AddWhereOr({TCampoValor::New("razaosocial", "Ana", twIgual), TCampoValor::New("codcidade", 3, twIgual)})
             ->Order("razaosocial");
       },
       {"Ana", "Davi"}},
      {"in vazio", [](auto d) { return d->AddWhereIn("codcidade", std::vector<int32_t>{}); }, {}},
      {"not in vazio", [](auto d) { return d->AddWhereNotIn("razaosocial", std::vector<std::string>{})->Order("razaosocial"); },
       {"Ana", "Bruno", "Carla", "Davi"}},
      {"in", [](auto d) { return d->AddWhereIn("razaosocial", std::vector<std::string>{"Davi", "Ana"})->Order("razaosocial"); },
       {"Ana", "Davi"}},
      {"nulo", [](auto d) { return d->AddWhereIsNull("ativo"); }, {"Bruno"}},
      {"like", [](auto d) { return d->AddWhere("razaosocial", "ar", twLikeAll); }, {"Carla"}},
      {"ordem desc",
       [](auto d) { return d->Order(TCampoOrder::New("limite", tcoDecrescente))->AddWhere("uf", "PR", twIgual); },
       {"Carla", "Bruno", "Ana"}},
      {"texto com aspas é parâmetro", [](auto d) { return d->AddWhere("razaosocial", "x' or '1'='1", twIgual); }, {}},
      {"Campos descarta o filtro anterior",
       [](auto d) { return d->AddWhere("uf", "SP", twIgual)->Campos({"razaosocial", "limite"})->Order("limite"); },
       {"Ana", "Bruno", "Carla", "Davi"}},
  };
  for (const auto& c : casos) {
    auto dao = c.cadeia(Dao())->Find(0);
    std::vector<std::string> nomes;
    for (const auto& e : dao->Itens()) nomes.push_back(e->Razaosocial);
    EXPECT_EQ(nomes, c.esperado) << c.nome;
    // The next read on the same object no longer sees the chain's filters.
    EXPECT_EQ(dao->Find(0)->Itens().Count(), 4u) << c.nome;
  }
}

TEST_F(DaoLeitura, FirstCopiesAndEmptyResults) {
  auto dao = Dao();
  auto vazio = dao->First();
  EXPECT_EQ(vazio->Codparticipante, 0) << "no read yet: a new empty entity";
  dao->AddWhere("razaosocial", "Ninguém", twIgual)->Find(0);
  EXPECT_EQ(dao->Itens().Count(), 0u);
  // A read that found nothing also gives an empty entity, so First can be used without a null
  // check.
  EXPECT_EQ(dao->First()->Razaosocial, "");
  dao->AddWhere("razaosocial", "Carla", twIgual)->Find(0);
  // Taken before the next Find, which replaces the object's own list with all four rows.
  auto copia = dao->ItensCopia();
  dao->Find(0);
  ASSERT_EQ(copia->Count(), 1u);
  EXPECT_EQ((*copia)[0].Nomecidade, "Londrina") << "copies outlive the next read";
  // The JSON key is the lower-case column name, not the spelling of the property.
  EXPECT_NE(dao->FirstJson().find("\"razaosocial\""), std::string::npos);
}

TEST_F(DaoLeitura, CountThenFindReadsTheCountedRows) {
  auto dao = Dao()->AddWhere("uf", "PR", twIgual)->Order("razaosocial");
  // Count leaves the filters in place, so the Find after it reads the same three rows.
  EXPECT_EQ(dao->Count(), 3);
  EXPECT_EQ(dao->Find(0)->Itens().Count(), 3u);
  EXPECT_EQ(dao->Count(), 4) << "the filters went with the read";
  EXPECT_EQ(Dao()->FindOffset(0, 50)->Itens().Count(), 4u) << "no limit: the offset is ignored";
  // Sorted by name the rows are Ana, Bruno, Carla and Davi; skipping one and taking two starts at
  // Bruno.
  EXPECT_EQ(Dao()->Order("razaosocial")->FindOffset(2, 1)->Itens()[0].Razaosocial, "Bruno");
  EXPECT_THROW(Dao()->FindOffset(2, -1), EvxDAO);
}

TEST_F(DaoLeitura, AggregateSelectTakesFiltersBeforeGroupBy) {
  auto dao = TvxDAO<TParticipanteT>::New(conn(), true);
  // The filter must stand before the grouping in the statement. It removes Ana's 10.5, and the
  // remaining rows form three groups: city 1 with 20, city 2 with 30 and city 3 with 40.
  dao->CamposAgrupado({TCampoAgrupado::New("codcidade", TCATNenhum), TCampoAgrupado::New("limite", TCATMax)})
      ->AddWhere("limite", 15.0, twMaior)
      ->Order("codcidade")
      ->Find(0);
  ASSERT_EQ(dao->Itens().Count(), 3u);
  EXPECT_EQ(dao->Itens()[0].Codcidade, 1);
  EXPECT_DOUBLE_EQ(dao->Itens()[0].Limite, 20);
  EXPECT_EQ(dao->Find(0)->Itens().Count(), 3u) << "the column choice stays for the next chain";
  // A column that was not selected leaves its property at the default.
  EXPECT_EQ(dao->Itens()[0].Razaosocial, "");
}

TEST_F(DaoLeitura, FindPoolsUpTo200Parameters) {
  // The codes run from 1 to 200 and only four of them exist; what matters here is the number of
  // parameters, not the matches.
  std::vector<int32_t> codigos(200);
  for (int i = 0; i < 200; ++i) codigos[static_cast<size_t>(i)] = i + 1;
  Dao()->AddWhereIn("codparticipante", codigos)->Find(0);
  EXPECT_EQ(TvxPoolQuery::QtdEntradasDaThread(), 1u);
  // This 201st value crosses the limit. The pool must still hold one entry afterwards, not two,
  // while the read itself works as before.
  codigos.push_back(500);
  auto dao = Dao()->AddWhereIn("codparticipante", codigos)->Find(0);
  EXPECT_EQ(TvxPoolQuery::QtdEntradasDaThread(), 1u) << "201 parameters: a query of its own";
  EXPECT_EQ(dao->Itens().Count(), 4u);
}

TEST_F(DaoLeitura, FindFieldAndUnknownNames) {
  auto dao = Dao();
  // FindField runs the read itself, with no Find before it. The object stays in a variable because
  // the field must not outlive it.
  IvxCampo* f = dao->AddWhere("razaosocial", "Davi", twIgual)->FindField("limite");
  ASSERT_NE(f, nullptr);
  EXPECT_DOUBLE_EQ(f->AsFloat(), 40);
  // No row matches: the column still exists, so the field is there with a null value.
  struct Caso {
    const char* filtro;
    const char* coluna;
  };
  for (const Caso c : {Caso{"Ninguém", "limite"}, Caso{"Ninguém", "razaosocial"}, Caso{"Ninguém", "cadastro"}}) {
    auto outro = Dao();  // the field lives as long as its data-access object
    IvxCampo* vazio = outro->AddWhere("razaosocial", c.filtro, twIgual)->FindField(c.coluna);
    ASSERT_NE(vazio, nullptr) << c.coluna;
    EXPECT_TRUE(vazio->IsNull()) << c.coluna;
    EXPECT_TRUE(vazio->AsVariant().IsNull()) << c.coluna;
    EXPECT_EQ(vazio->AsString(), "") << c.coluna;
    EXPECT_EQ(vazio->AsFloat(), 0) << c.coluna;
  }
  // An unknown name is an error here and in Delete, whereas AddWhere just ignores it. The count
  // below shows that the refused delete removed nothing.
  EXPECT_THROW(Dao()->FindField("limite; drop table cidade"), EvxColunaDesconhecida);
  EXPECT_THROW(Dao()->Delete("nada", 1, 0), EvxColunaDesconhecida);
  EXPECT_EQ(Contagem("participante"), 4);
}

TEST_F(DaoLeitura, DatabaseErrorsInFindArriveAsPlainErrorsWithTheirText) {
  // The entity still maps obs, so the select names a column the server no longer has. The fixture
  // creates the table anew for the next test.
  conn().ExecuteRaw("alter table participante drop column obs");
  try {
    Dao()->AddWhere("uf", "PR", twIgual)->Find(0);
    // Reached only if Find returns normally, which would mean the database error was swallowed.
    FAIL() << "no error";
  } catch (const EvxDAO& e) {
    EXPECT_NE(std::string(e.what()).find("obs"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Dao()->Count(), platform::db::DbError) << "Count lets the database error through";
}

TEST_F(DaoLeitura, LostConnectionInTheMiddleOfAReadIsReportedAndNotReused) {
  // The session is ended from a second connection, so that the command itself can finish normally.
  auto outra = database().Connect();
  auto dao = Dao();
  dao->Find(0);  // pools the statement
  outra->Execute("select pg_terminate_backend(:pid)", {{"pid", conn().backendPid()}});
  try {
    // The same statement as before, so this read meets the pooled query whose connection has just
    // died.
    dao->Find(0);
    FAIL() << "no error";
  } catch (const EvxDAO& e) {
    EXPECT_NE(std::string(e.what()).find("lost"), std::string::npos) << e.what();
  }
  EXPECT_EQ(TvxPoolQuery::QtdEntradasDaThread(), 0u) << "the statement of the dead connection left the pool";
}

}  // namespace
