// A list form with the saved orderings installed: the choice offers the
// module's orderings, a pick sorts the loaded rows, and the ordering is
// remembered per user when the form closes. The form is saved as a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QCheckBox>
#include <functional>
#include <filesystem>
#include <fstream>

#include "../AplicacaoQt.h"
#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/forms/TFListaPadrao.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/ordenacao/TFCadastroCampos_Ordenacao.h"
#include "app/ordenacao/TFCadastroOrdenacao.h"
#include "app/ordenacao/TFListaCampos_Ordenacao.h"
#include "app/ordenacao/TFListaOrdenacao.h"
#include "app/ordenacao/TOrdenacaoLista.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TFuncionarios.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "ui_PainelCampos_Ordenacao.h"
#include "ui_PainelOrdenacao.h"
#include "ui_TFCadastroBasicoPadrao.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

// Runs a list form and a search form on a test database and checks the sort text each leaves on
// its bound query. The fixture seeds three cities and two orderings of different modules, then
// installs the ordering hooks before a form is built. Each test logs a user in, shows a form,
// picks from its combo and closes it. Modal windows run event loops of their own, so the code that
// drives them is queued on a timer before the call that opens them, one level inside another.
// Setup, hooks, form and login must come in that order.
QApplication& Aplicacao() { return testsupport::AplicacaoQt(); }

void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "app";
  std::filesystem::create_directories(pasta);
  // Pending layout and paint events run before the grab. This also fires zero timers already
  // queued, so a picture must not be taken between NaJanelaModal and the call that opens the
  // window.
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

// Runs f on the modal window that the next exec() shows.
void NaJanelaModal(std::function<void(QWidget&)> f) {
  // The timer fires once an event loop runs, so this must be called before the blocking call that
  // opens the window. The function is copied into the timer, but whatever it captures by reference
  // must still be alive then.
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    // Inside a lambda this assertion leaves only the lambda; the test goes on with the failure
    // recorded.
    ASSERT_NE(w, nullptr);
    f(*w);
  });
}

class OrdenacaoListaTest : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    Aplicacao();
    programa_ = std::make_unique<testsupport::ProgramaTemporario>("ordenacao-lista");
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the configuration is loaded on the next line.
    std::ofstream(programa_->pasta() / "arquivo.ini") << "[bd]\nnome=" << database().name() << "\n";
    app::TConexaoPrincipal::Instancia().ConectarServidor(app::TConfiguracaoBanco::LerDoPrograma());
    ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name()));
    // The cleanup below removes the columns before their orderings, since an ordering that still
    // has columns cannot be deleted.
    auto& c = app::GetConn();
    // Users are created only when absent, so the setup works whether or not the database already
    // holds them.
    for (const char* u : {"ana", "bia"})
      if (c.Execute("select 1 from funcionario where usuario = :u", {{"u", std::string(u)}}).rowCount() == 0)
        (void)app::TFuncionarios::CriarFuncionario(c, u, u, "x", false);
    (void)c.Execute("delete from configuracaoformulariolistas");
    (void)c.Execute("delete from configuracaoformulario");
    (void)c.Execute("delete from ordenacaocampo");
    (void)c.Execute("delete from ordenacao");
    (void)c.Execute("delete from emitente");
    (void)c.Execute("delete from cidade");
    (void)c.Execute("insert into cidade (nomecidade, uf) values ('Bauru', 'SP'), ('Arapongas', 'PR'), ('Curitiba', 'PR')");
    // The generated key is kept for the tests to compare with the form's last ordering. The true
    // flag puts the list on its first row after sorting.
    ordenacao_ = c.Execute("insert into ordenacao (modulo, nomeordenacao, posicionainiciolista) "
                           "values ('Cidade', 'Por nome decrescente', true) returning codordenacao")
                     .field(0, 0)
                     .AsInt32();
    (void)c.Execute("insert into ordenacaocampo (codordenacao, campo, caption, decrescente, posicao) "
                    "values (:o, 'nomecidade', 'Cidade', true, 1)",
                    {{"o", ordenacao_}});
    (void)c.Execute("insert into ordenacao (modulo, nomeordenacao) values ('Participante', 'De outro módulo')");
    app::TOrdenacaoLista::Instalar();
  }
  // The hooks are static members of the form classes and would outlive the fixture, so they are
  // cleared before the connection they work on is closed.
  void TearDown() override {
    app::forms::TFListaPadrao::AoCriarOrdenacao = nullptr;
    app::forms::TFListaPadrao::AoCarregarOrdenacao = nullptr;
    app::forms::TFPesquisaPadrao::AoCriarOrdenacao = nullptr;
    app::forms::TFPesquisaPadrao::AoCarregarOrdenacao = nullptr;
    app::TConexaoPrincipal::Instancia().Desconectar();
    programa_.reset();
    DbTestSuite::TearDown();
  }
  // A city list of the module "Cidade" for the user, shown.
  struct Lista {
    // Declared before the form so that it is destroyed after it: the form's data source points at
    // this query until the form is gone.
    platform::dataset::Query dados{app::GetConn()};
    app::forms::TFListaPadrao form;
    Lista() {
      dados.SetSQL("select codcidade, nomecidade, uf from cidade order by codcidade");
      form.setObjectName("TFListaCidade");
      form.setWindowTitle("Lista Cidade");
      form.Modulo = "Cidade";
      form.DSLista->SetDataSet(&dados);
      form.show();
      // Lets the event loop run for a moment, so work queued by show() is done before a test reads
      // the combo or the rows.
      QTest::qWait(20);
    }
  };
  int ordenacao_ = 0;
  std::unique_ptr<testsupport::ProgramaTemporario> programa_;
};

TEST_F(OrdenacaoListaTest, PickedOrderingSortsAndIsRememberedPerUser) {
  ASSERT_TRUE(app::TFuncionarios::Login("ana", "x"));
  {
    Lista l;
    auto& combo = *l.form.ui().dblOrdenacao;
    EXPECT_TRUE(l.form.ui().gbOrdenacao->isVisible());
    // Two orderings exist, but the one of "Participante" is not offered here.
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "Por nome decrescente");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(l.dados.Sort(), "");
    combo.setCurrentIndex(0);  // the user's pick
    EXPECT_EQ(l.dados.Sort(), " nomecidade DESC");
    // Descending, the names run Curitiba, Bauru, Arapongas, and the first row is the current one.
    EXPECT_EQ(l.dados.FieldByName("nomecidade").AsString(), "Curitiba");
    EXPECT_EQ(l.form.CodigoUltimaOrdenacao, ordenacao_);
    const auto pasta = std::filesystem::path(FX_TEST_TMP) / "app";
    std::filesystem::create_directories(pasta);
    ASSERT_TRUE(l.form.grab().save(QString::fromStdString((pasta / "lista-ordenacao.png").string()), "PNG"));
    l.form.ui().BtnSair->click();
  }
  {
    // A new form and a new query, so the sort can come only from what was stored when the first
    // form closed.
    Lista l;  // the same user: sorted again
    EXPECT_EQ(l.dados.Sort(), " nomecidade DESC");
    EXPECT_EQ(l.form.ui().dblOrdenacao->currentText(), "Por nome decrescente");
    l.form.ui().BtnSair->click();
  }
  ASSERT_TRUE(app::TFuncionarios::Login("bia", "x"));
  {
    Lista l;  // another user has none
    EXPECT_EQ(l.dados.Sort(), "");
    EXPECT_EQ(l.form.ui().dblOrdenacao->currentIndex(), -1);
    l.form.ui().BtnSair->click();
  }
}

TEST_F(OrdenacaoListaTest, OrderingCreatedThroughItsScreensWithAColumn) {
  ASSERT_TRUE(app::TFuncionarios::Login("ana", "x"));
  Lista l;
  bool viuLista = false, viuCadastro = false, viuCampo = false;
  // This body runs inside the blocking call at the end of the test. Each inner window is queued
  // just before the click that opens it, and that click returns only once the inner window has
  // closed.
  NaJanelaModal([&](QWidget& w) {
    // A cast to a reference throws if another window is the active one, instead of going on with
    // the wrong type.
    auto& lista = dynamic_cast<app::TFListaOrdenacao&>(w);
    viuLista = true;
    EXPECT_EQ(lista.windowTitle(), "Lista Ordenação Filtro");
    EXPECT_EQ(lista.QListaOrdenacao().RecordCount(), 1);  // this module's only
    Foto(lista, "lista-ordenacao-filtro");
    // Queued after the picture above, whose event processing would otherwise fire it while the
    // list is still the active modal window.
    NaJanelaModal([&](QWidget& w2) {
      auto& cadastro = dynamic_cast<app::TFCadastroOrdenacao&>(w2);
      viuCadastro = true;
      EXPECT_FALSE(cadastro.painel().Panel1->isEnabled()) << "columns only after the ordering is saved";
      cadastro.painel().DBEditC2->setFocus();
      cadastro.painel().DBEditC2->setText("Por UF");
      (void)cadastro.painel().DBEditC2->GravarNoCampo();
      cadastro.painel().DBCheckBox1->setChecked(true);
      cadastro.ui().BtnConfirmar->click();
      EXPECT_TRUE(cadastro.isVisible()) << "stays open for the columns";
      EXPECT_TRUE(cadastro.painel().Panel1->isEnabled());
      NaJanelaModal([&](QWidget& w3) {
        auto& campo = dynamic_cast<app::TFCadastroCampos_Ordenacao&>(w3);
        viuCampo = true;
        auto& combo = *campo.painel().DBLookupComboBoxC1;
        // The three are codcidade, nomecidade and uf, from the grid handed to the ordering list.
        EXPECT_EQ(combo.count(), 3);  // the grid's visible columns
        combo.setCurrentIndex(combo.findText("uf"));
        (void)combo.GravarNoCampo();
        campo.painel().DBCheckBox1->setChecked(true);
        Foto(campo, "campos-ordenacao");
        campo.ui().BtnConfirmar->click();
      });
      cadastro.ListaCampos()->BtnNovo->click();
      EXPECT_EQ(cadastro.ListaCampos()->QListaCampos_Ordenacao().RecordCount(), 1);
      Foto(cadastro, "cadastro-ordenacao");
      cadastro.ui().BtnSair->click();
    });
    lista.ui().BtnNovo->click();
    // The seeded ordering plus "Por UF".
    EXPECT_EQ(lista.QListaOrdenacao().RecordCount(), 2);
    // The audit trail of the orderings, with the insert just made.
    NaJanelaModal([&](QWidget& w4) {
      EXPECT_EQ(w4.windowTitle(), "Histórico Ordenação Filtro");
      Foto(w4, "historico-ordenacao");
      dynamic_cast<QDialog&>(w4).reject();
    });
    lista.ui().BtnHistorico->click();
    lista.ui().BtnSair->click();
  });
  app::TFListaOrdenacao::ChamaListaOrdenacao("Cidade", *l.form.ui().DGLista);
  // Checks inside a timer that never fired would be skipped without a failure; these flags catch
  // that.
  EXPECT_TRUE(viuLista && viuCadastro && viuCampo);
  const auto r = app::GetConn().Execute(
      "select o.posicionainiciolista, c.campo, c.caption, c.decrescente, c.posicao from ordenacao o "
      "join ordenacaocampo c on c.codordenacao = o.codordenacao where o.nomeordenacao = 'Por UF' and o.modulo = 'Cidade'");
  // The join gives one row for each column of the ordering, and one column was added.
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_TRUE(r.field(0, 0).AsBool());
  EXPECT_EQ(r.field(0, 1).AsText(), "uf");
  EXPECT_EQ(r.field(0, 2).AsText(), "uf");
  EXPECT_TRUE(r.field(0, 3).AsBool());
  EXPECT_EQ(r.field(0, 4).AsInt32(), 1);
  // One insert for the ordering and one for its column; the rows seeded by plain SQL add no audit
  // entry.
  EXPECT_EQ(app::GetConn()
                .Execute("select count(*) from historicoregistro where modulo in ('Ordenacao', 'Campos_Ordenacao') "
                         "and tipoalteracao like 'Inser%'")
                .field(0, 0)
                .AsInt64(),
            2);
  l.form.ui().BtnSair->click();
}

TEST_F(OrdenacaoListaTest, SearchFormOffersTheSameChoice) {
  ASSERT_TRUE(app::TFuncionarios::Login("ana", "x"));
  platform::dataset::Query dados(app::GetConn());
  dados.SetSQL("select codcidade, nomecidade, uf from cidade order by codcidade");
  app::forms::TFPesquisaPadrao form;
  form.setObjectName("TFPesquisaCidade");
  form.setWindowTitle("Pesquisa Cidade");
  form.Modulo = "Cidade";
  form.DSPesquisa->SetDataSet(&dados);
  form.show();
  QTest::qWait(20);
  // The combo is found by its object name, so that name is part of what this test depends on.
  auto* combo = form.findChild<app::kit::TDBLookupComboBoxC*>("dblOrdenacao");
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 1);
  combo->setCurrentIndex(0);
  EXPECT_EQ(dados.Sort(), " nomecidade DESC");
  EXPECT_EQ(form.CodigoUltimaOrdenacao, ordenacao_);
  Foto(form, "pesquisa-ordenacao");
  form.reject();
}

}  // namespace
