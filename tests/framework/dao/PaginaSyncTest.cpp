// Page results and incremental synchronisation against the test cluster.
#include <gtest/gtest.h>

#include "DaoFixture.h"
#include "framework/dao/TvxDAO.h"

using namespace vx;
using daotest::TItemT;

namespace {

// Each test gets its rows from Linhas and its access object from Dao, so the expected counts and
// dates follow from the row number alone.
class PaginaSync : public daotest::DaoFixture {
 protected:
  // n rows; row i changed on 2024-01-01 plus i minutes.
  void Linhas(int n) {
    // The generated g is name suffix, qtd and minute at once, so Qtd identifies a row: row 301 has
    // qtd 301 and changed at 05:01.
    conn().Execute("insert into item (nome, qtd, updated_at) select 'n' || g, g, "
                   "timestamp '2024-01-01' + g * interval '1 minute' from generate_series(1, :n) g",
                   {{"n", n}});
  }
  // Every call makes a new object, so filters and order set through one call don't reach the next.
  ivxDAO<TItemT>::Ptr Dao() { return TvxDAO<TItemT>::New(conn(), true); }
};

TEST_F(PaginaSync, PagesCountThenRead) {
  Linhas(25);
  struct Caso {
    int limit, offset;
    size_t itens;
    int usadoLimit, usadoOffset;
    bool proxima;
  };
  // With 25 rows, offset 20 leaves 5 and no next page. A limit of 0 is raised to 1 and an offset
  // of -5 to 0, and the page reports the values used. Offset 30 lies past the end: no items, but
  // the total is still 25.
  const Caso casos[] = {{10, 0, 10, 10, 0, true}, {10, 20, 5, 10, 20, true == false}, {0, -5, 1, 1, 0, true},
                        {10, 30, 0, 10, 30, false}};
  for (const auto& c : casos) {
    auto pagina = Dao()->Order("qtd")->FindPage(c.limit, c.offset);
    EXPECT_EQ(pagina->TotalItems, 25);
    EXPECT_EQ(pagina->Items.Count(), c.itens) << c.limit << "," << c.offset;
    EXPECT_EQ(pagina->Limit, c.usadoLimit);
    EXPECT_EQ(pagina->Offset, c.usadoOffset);
    EXPECT_EQ(pagina->HasNextPage, c.proxima) << c.limit << "," << c.offset;
  }
  // One object serves three queries here, to show that a filter lasts for a single query: qtd
  // above 20 matches rows 21 to 25, and the final count sees all 25 again.
  auto dao = Dao();
  auto filtrada = dao->AddWhere("qtd", 20, twMaior)->Order(TCampoOrder::New("qtd", tcoDecrescente))->FindPage(3, 0);
  EXPECT_EQ(filtrada->TotalItems, 5);
  EXPECT_EQ(filtrada->Items[0].Qtd, 25);
  auto nada = dao->AddWhere("qtd", 1000, twMaior)->FindPage(10, 0);
  EXPECT_EQ(nada->TotalItems, 0);
  EXPECT_EQ(nada->Items.Count(), 0u);
  EXPECT_FALSE(nada->HasNextPage);
  EXPECT_EQ(dao->Count(), 25) << "filters emptied after an empty page";
  EXPECT_NE(filtrada->ToJSON().find("\"Items\""), std::string::npos);
}

TEST_F(PaginaSync, SyncPagesOf300) {
  // One row more than a page of 300, so the second page holds just row 301.
  Linhas(301);
  TAtualizacaoApp<TItemT> att;
  att.Pagina = 1;
  Dao()->FindUpdate(att);
  EXPECT_EQ(att.QtdRegistros, 301);
  EXPECT_EQ(att.QtdPagina, 2);
  ASSERT_TRUE(att.Dados);
  EXPECT_EQ(att.Dados->Count(), 300u);
  const TDateTime ultimo = TDateTime::Encode(2024, 1, 1, 5, 1, 0);  // 301 minutes
  EXPECT_EQ(att.MaxDate.value, ultimo.value);
  // The call also writes to its argument: DataInicio, unset before, now holds the latest change
  // date.
  EXPECT_EQ(att.DataInicio.value, ultimo.value);
  TAtualizacaoApp<TItemT> p2;
  p2.Pagina = 2;
  Dao()->FindUpdate(p2);
  ASSERT_EQ(p2.Dados->Count(), 1u);
  EXPECT_EQ((*p2.Dados)[0].Qtd, 301) << "ordered by key";
  EXPECT_EQ(p2.QtdRegistros, 0) << "later pages carry only their rows";

  TAtualizacaoApp<TItemT> desde;
  desde.Pagina = 1;
  // The start date is exclusive: 4:50 is minute 290, so rows 291 to 301 come back, 11 in all; an
  // inclusive bound would give 12.
  desde.DataInicio = TDateTime::Encode(2024, 1, 1, 4, 50, 0);  // after row 290
  Dao()->FindUpdate(desde);
  EXPECT_EQ(desde.QtdRegistros, 11);
  EXPECT_EQ(desde.QtdPagina, 1);
  EXPECT_EQ(desde.Dados->Count(), 11u);

  auto json = att.ToJSON();
  // Parse looks for the "atualizacao" entry and throws without it; its second argument ends up in
  // Empresa_id.
  auto lido = TAtualizacaoApp<TItemT>::Parse({{"atualizacao", json}}, 9);
  EXPECT_EQ(lido->QtdRegistros, 301);
  EXPECT_EQ(lido->Empresa_id, 9);
  EXPECT_THROW(TAtualizacaoApp<TItemT>::Parse({}, 9), EvxDAO);
}

// With no rows there is no latest date, so the start date passed in comes back unchanged in both
// fields, and UltimoUpdateData falls back to the zero date of TDateTime.
TEST_F(PaginaSync, SyncOfAnEmptyTableAndLastUpdate) {
  TAtualizacaoApp<TItemT> att;
  att.Pagina = 1;
  att.DataInicio = TDateTime::Encode(2023, 5, 6);
  Dao()->FindUpdate(att);
  EXPECT_EQ(att.QtdRegistros, 0);
  EXPECT_EQ(att.QtdPagina, 0);
  EXPECT_EQ(att.Dados->Count(), 0u);
  EXPECT_EQ(att.MaxDate.value, TDateTime::Encode(2023, 5, 6).value);
  EXPECT_EQ(att.DataInicio.value, TDateTime::Encode(2023, 5, 6).value);
  EXPECT_EQ(Dao()->UltimoUpdateData(0), "1899-12-30 00:00:00");
  Linhas(3);
  EXPECT_EQ(Dao()->UltimoUpdateData(0), "2024-01-01 00:03:00");
  EXPECT_EQ(GzipBase64ToText(Dao()->UltimoUpdate(0)), "2024-01-01 00:03:00");
}

TEST_F(PaginaSync, AddWhereUpdateAt) {
  Linhas(3);
  struct Caso {
    const char* valor;
    bool filtra;
  };
  const Caso casos[] = {{"todos", false}, {"   ", false}, {"", false}, {"Todos", true}, {"2024-01-01 00:01:30", true}};
  for (const auto& c : casos) {
    auto dao = std::make_shared<TvxDAO<TItemT>>(conn(), true);
    dao->AddWhereUpdateAt(c.valor);
    EXPECT_EQ(dao->TextoSQL().find(" where ") != std::string::npos, c.filtra) << c.valor;
  }
  // The time falls between row 1 (00:01) and row 2 (00:02), which leaves rows 2 and 3.
  EXPECT_EQ(Dao()->AddWhereUpdateAt("2024-01-01 00:01:30")->Find(0)->Itens().Count(), 2u);
}

}  // namespace
