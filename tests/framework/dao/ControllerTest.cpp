// The settings and register controllers on the main connection.
#include <gtest/gtest.h>

#include "DbTestSuite.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_CFOP.h"
#include "framework/controllers/TController_Cidade.h"
#include "framework/controllers/TController_Config.h"
#include "framework/controllers/TController_Configuracao2.h"
#include "framework/dao/EvxDAO.h"

using namespace vx;

namespace {

// Runs the controllers against a real PostgreSQL connection. Each test gets newly created tables
// and registers the suite's connection as the main one, which the controllers reach through
// TConexaoDAO and not through an argument.
class Controllers : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    // A skip raised in the base SetUp only leaves that function, so without this check the
    // statements below would still run.
    if (IsSkipped()) return;
    // Dropping first removes leftovers of an earlier run and restarts the serial counters, so the
    // first inserted row has key 1, as the tests assume.
    for (const char* t : {"configuracao2", "cidade", "cfop", "config"})
      conn().ExecuteRaw(std::string("drop table if exists ") + t);
    conn().ExecuteRaw("create table configuracao2 (codconfiguracao serial primary key, pdv_alerta_tela_cheia boolean, "
                      "ativaregrasreforma boolean)");
    // The primary key is codigomunicipio, but the controller looks rows up by codcidade, which the
    // serial fills in.
    conn().ExecuteRaw("create table cidade (codcidade serial, codigomunicipio integer primary key, "
                      "nomecidade varchar(41), uf varchar(2), created_at timestamp, updated_at timestamp)");
    conn().ExecuteRaw("create table cfop (codcfop serial primary key, codigo integer, nomecfop varchar(80), "
                      "codplanoconta integer, devolucao boolean, tipopreco varchar(1), naoalteraestoque boolean, "
                      "transferencia boolean, eh_venda boolean, eh_compra boolean, eh_gerencial boolean, "
                      "eh_entrada boolean, eh_saida boolean)");
    conn().ExecuteRaw("create table config (codconfig serial primary key, chave varchar(255), nome varchar(255), "
                      "identificador varchar(255), conteudo text, created_at timestamp default now(), "
                      "updated_at timestamp)");
    TConexaoDAO::Define(&conn());
  }
  void TearDown() override {
    // The main connection is unregistered before the base class tears down, so no later test finds
    // it still set. After a skip nothing was registered.
    if (!IsSkipped()) TConexaoDAO::Define(nullptr);
    DbTestSuite::TearDown();
  }
};

// An in-memory form control. Name and identifier are fixed, so two controls of the same form
// differ only by their key.
class Controle : public IvxConfiguracaoControle {
 public:
  Controle(std::string chave, std::string valor) : chave_(std::move(chave)), valor_(std::move(valor)) {}
  void SetValor(const std::string& v) override { valor_ = v; }
  std::string GetValor() const override { return valor_; }
  std::string GetChave() const override { return chave_; }
  std::string GetNome() const override { return "cte"; }
  std::string GetIdentificador() const override { return "form"; }

 private:
  std::string chave_, valor_;
};

TEST_F(Controllers, Configuracao2) {
  EXPECT_FALSE(TController_Configuracao2::AlertaTelaCheia()) << "empty table";
  // With no row, Get still returns an entity that can be dereferenced, with its key at 0.
  EXPECT_EQ(TController_Configuracao2::Get()->CodConfiguracao, 0);
  conn().ExecuteRaw("insert into configuracao2 (pdv_alerta_tela_cheia, ativaregrasreforma) values (true, true)");
  EXPECT_TRUE(TController_Configuracao2::AlertaTelaCheia());
  EXPECT_TRUE(TController_Configuracao2::Get()->AtivaRegrasReforma);
  // The stored row said true, so the false below can only come from the failed read. It also shows
  // that the earlier answer is not reused.
  conn().ExecuteRaw("alter table configuracao2 drop column pdv_alerta_tela_cheia");
  EXPECT_FALSE(TController_Configuracao2::AlertaTelaCheia()) << "a failure answers false";
}

TEST_F(Controllers, CidadeECfop) {
  conn().ExecuteRaw("insert into cidade (codigomunicipio, nomecidade, uf) values (4106902, 'Curitiba', 'PR')");
  // 1 is the serial codcidade of the row just inserted, not the municipality code 4106902.
  EXPECT_EQ(TController_Cidade::Get(1)->Nomecidade, "Curitiba");
  EXPECT_EQ(TController_Cidade::Get(99)->Codigomunicipio, 0) << "an empty entity for a missing key";
  EXPECT_EQ(TController_Cidade::GetUF(1), "PR");
  EXPECT_EQ(TController_Cidade::GetUF(99), "");
  conn().ExecuteRaw("insert into cfop (codigo, nomecfop, eh_venda) values (5353, 'Prestação', true)");
  auto cfop = TController_CFOP::Get(1);
  EXPECT_EQ(cfop->Codigo, 5353);
  EXPECT_TRUE(cfop->EhVenda);
  // The insert leaves codplanoconta null, and the entity reports it as 0.
  EXPECT_EQ(cfop->CodPlanoConta, 0);
}

TEST_F(Controllers, ConfigKeyValues) {
  EXPECT_EQ(TController_Config::GetConteudo("a", "b", "c"), "");
  // The three texts identify the entry and the last argument is its content. The second save finds
  // the same three and overwrites "um" although the company number differs. The third has another
  // identifier and adds a row, which makes the two rows counted below.
  TController_Config::SalvarConteudo(5, "a", "b", "c", "um");
  TController_Config::SalvarConteudo(0, "a", "b", "c", "dois");
  TController_Config::SalvarConteudo(0, "a", "b", "d", "três");
  EXPECT_EQ(TController_Config::GetConteudo("a", "b", "c"), "dois");
  EXPECT_EQ(TController_Config::GetConteudo(7, "a", "b", "d"), "três") << "the company counts only in MySQL";
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from config").field(0, 0).AsInt64(), 2);

  Controle serie("serie", "1"), ambiente("ambiente", "2");
  std::vector<bool> janela;
  // The callback receives true when the work begins and false when it ends, so a form can tell
  // changes made by the controller from those of the user.
  TController_Config::SalvarFormulario({&serie, &ambiente}, [&](bool inicio) { janela.push_back(inicio); });
  // The values are blanked so that the load has to bring them back from the table.
  serie.SetValor("");
  ambiente.SetValor("");
  TController_Config::CarregarFormulario({&serie, &ambiente});
  EXPECT_EQ(serie.GetValor(), "1");
  EXPECT_EQ(ambiente.GetValor(), "2");
  EXPECT_EQ(janela, (std::vector<bool>{true, false}));
  janela.clear();
  // Without its table the load must fail. The callback still has to report false, or a form would
  // stay in its loading state after the error.
  conn().ExecuteRaw("drop table config");
  EXPECT_ANY_THROW(TController_Config::CarregarFormulario({&serie}, [&](bool inicio) { janela.push_back(inicio); }));
  EXPECT_EQ(janela, (std::vector<bool>{true, false})) << "the loading window closes also on failure";
}

// This test uses no fixture and relies on no main connection being registered, which holds after
// the fixture's TearDown has cleared it.
TEST(ControllersSemConexao, WithoutAMainConnectionTheyRaise) {
  EXPECT_THROW(TController_Cidade::GetDao(), EvxDAO);
}

}  // namespace
