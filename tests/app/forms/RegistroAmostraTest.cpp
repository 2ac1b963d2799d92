// A sample register that exists only here (table amostra: unique text,
// integer, currency, date, Boolean, memo, bytea and a city lookup), declared
// through the kit and the generic register module, driven under the offscreen
// platform against the test cluster: new, edit, checks, save with its audit
// row, cancel, navigation, delete; the list's keys, status bar and parameters;
// the search form's searches, typed filters and pick; the history browser with
// its filters and authorisation; per-user layouts. Every window is saved as a
// PNG under the build's test folder (test-tmp/formularios).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>
#include <deque>
#include <filesystem>
#include <functional>

#include "../AplicacaoQt.h"
#include "../shell/ShellTestSupport.h"
#include "DbTestSuite.h"
#include "app/forms/TFCadastroBasicoPadrao.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFListaBasicoPadrao.h"
#include "app/forms/TFFiltroPadrao.h"
#include "app/forms/TFHistoricoPadrao.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/forms/TFVisualizaHistoricoRegistro.h"
#include "app/forms/TFiltroTipado.h"
#include "app/forms/TLayoutFormulario.h"
#include "app/forms/TModuloRegistro.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBDateEditC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TFADM.h"
#include "app/kit/TModeloDataSet.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncionarios.h"
#include "platform/dataset/DataField.h"
#include "ui_PainelAmostra.h"
#include "ui_TFADM.h"
#include "ui_TFCadastroBasicoPadrao.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFFiltroPadrao.h"
#include "ui_TFHistoricoPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using namespace app::forms;

namespace {

QApplication& Aplicacao() { return testsupport::AplicacaoQt(); }

// Saves a picture of a window and fails the case if the file cannot be written. Pending events are
// handled first, so that layout and text changes made just before are in the picture.
void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "formularios";
  std::filesystem::create_directories(pasta);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

// Keys and focus changes depend on the window being active, and no user activates one here, so it
// is done by hand before the focus is set. The events are then processed so that focus handlers
// have run when this returns.
void Focar(QWidget& w) {
  QApplication::setActiveWindow(w.window());
  w.setFocus();
  QApplication::processEvents();
}

// Types into a control as a user does: focus, keys (the dataset goes into edit).
void Digitar(QWidget* campo, const QString& texto) {
  // A line edit has its text selected so that the keys replace it. Other controls, such as the
  // memo, receive the keys at their cursor and keep what they had.
  Focar(*campo);
  if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
  QTest::keyClicks(campo, texto);
}

// Drives modal windows from a test. A case queues an action in acoes and then calls the module,
// which blocks while its window is open; the hook set in SetUp hands the next action to the window
// just created. Expectations inside the action therefore run before the module call returns, and
// those after the call see the final state of table and list.
class RegistroAmostra : public testsupport::DbTestSuite {
 protected:
  // The schema, once per suite: each case gets a copy.
  void PrepararBanco() override {
    // Running the program's own database update gives the cases the real tables for cities,
    // employees, history and layouts. Only amostra is created separately, in SetUp.
    app::TAtualizacaoBanco a;
    const auto r = a.AtualizaBanco(database().params(), programa.alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
  }
  void SetUp() override {
    DbTestSuite::SetUp();
    Aplicacao();
    // History, authorisations and both layout tables are emptied as well, because cases count
    // their rows or expect windows to open with the designed layout.
    conn().ExecuteRaw(
        "drop table if exists amostra;"
        "create table amostra (codigo serial primary key, nome varchar(60) not null, quantidade integer, "
        "valor double precision, data date, ativo boolean default true, observacao text, foto bytea, "
        "codcidade integer references cidade (codcidade));"
        "delete from historicoregistro; delete from operacaoadm; delete from configuracaoformulariolistas;"
        "delete from configuracaoformulario;");
    // Cities are added only if missing. Two go in together, so that a case can choose one
    // different from cidade1.
    if (conn().ExecuteRaw("select count(*) from cidade where nomecidade = 'Curitiba'").field(0, 0).AsInt64() == 0)
      conn().ExecuteRaw("insert into cidade (nomecidade, uf) values ('Curitiba', 'PR'), ('Londrina', 'PR')");
    cidade1 = conn().ExecuteRaw("select min(codcidade) from cidade").field(0, 0).AsInt32();
    // All three rows use the same city. Alfa is the one with a memo, which the advanced search
    // finds by the word "linha", and Gama has no date.
    conn().Execute(
        "insert into amostra (nome, quantidade, valor, data, ativo, observacao, foto, codcidade) values "
        "('Alfa', 1, 10.5, '2024-08-15', true, 'linha 1\nlinha 2', '\\x0102', :c), "
        "('Beta', 2, 20, '2024-08-16', false, null, null, :c), ('Gama', 3, 30.25, null, true, null, null, :c)",
        {{"c", cidade1}});
    // Two administrators and one ordinary employee, each created only if the login is not there
    // yet.
    for (const auto& [nome, usuario, senha, adm] : {std::tuple{"Operador", "op", "op123", false},
                                                    std::tuple{"Gerente", "ger", "ger123", true},
                                                    std::tuple{"Antigo", "ant", "ant123", true}}) {
      if (conn().Execute("select count(*) from funcionario where usuario = :u", {{"u", usuario}}).field(0, 0).AsInt64() == 0)
        app::TFuncionarios::CriarFuncionario(conn(), nome, usuario, senha, adm);
    }
    // One statement both deactivates "ant" and makes everyone else active, so the result does not
    // depend on what the rows held before.
    conn().ExecuteRaw("update funcionario set inativo = (usuario = 'ant')");
    auto& principal = app::TConexaoPrincipal::Instancia();
    // The program's main connection is opened before the login is set and the modules are built.
    // It is separate from conn(), which the cases use to look at the tables from outside.
    principal.Conectar(database().params());
    Logar("op");
    // The city module is created first because the panel of the sample module fills its city
    // lookup from it.
    moduloCidade = std::make_unique<TModuloRegistro>(DefinicaoCidade());
    modulo = std::make_unique<TModuloRegistro>(Definicao());
    // Called for each window the module creates. The name is recorded even when no action is
    // waiting; such a window is then left alone.
    modulo->aoCriarJanela = [this](QWidget& w) {
      janelas.push_back(w.objectName().toStdString());
      if (acoes.empty()) return;
      // The action leaves the queue before it runs, so a second window opened from inside it takes
      // the next action and not the same one.
      auto acao = std::move(acoes.front());
      acoes.pop_front();
      // The zero timer fires once the window's own event loop is running, when the window is
      // already shown. Calling the action directly would run it before the modal loop starts.
      // Passing the window as context drops the timer if the window is destroyed first.
      QTimer::singleShot(0, &w, [&w, acao] {
        acao(w);
        // Never leave a modal window open behind a failed expectation.
        if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
      });
    };
  }
  // Teardown reverses the setup: the sample module goes before the city module its panels use, and
  // both go before the connection is closed and the base class cleans up.
  void TearDown() override {
    modulo.reset();
    moduloCidade.reset();
    app::TConexaoPrincipal::Instancia().Desconectar();
    DbTestSuite::TearDown();
  }

  // Makes an employee the logged one by writing the shared login state directly, with no password
  // asked. Cases call it again to change user while the modules stay as they are.
  void Logar(const std::string& usuario) {
    const auto r = conn().Execute("select codfuncionario, nome from funcionario where usuario = :u", {{"u", usuario}});
    auto& f = app::TConexaoPrincipal::Instancia().FuncionarioLogado();
    f.codfuncionario = r.field(0, 0).AsInt32();
    f.nome = r.field(0, 1).AsText();
    f.usuario = usuario;
  }

  // Describes the sample register to the generic module. The module derives window names from it,
  // such as FListaAmostra and FHistoricoAmostra, and returns the search query to this select when
  // the search closes.
  TDefinicaoRegistro Definicao() {
    TDefinicaoRegistro d;
    d.modulo = "Amostra";
    d.tabela = "amostra";
    d.campoChave = "codigo";
    d.select = "select codigo, nome, quantidade, valor, data, ativo, observacao, foto, codcidade from amostra";
    d.colunaDescricao = "nome";
    d.rotuloDescricao = "Nome";
    d.captionCadastro = "Cadastro Amostra";
    d.captionLista = "Lista Amostra";
    d.captionPesquisa = "Pesquisa Amostra";
    d.captionHistorico = "Histórico Amostra";
    // The form class holds just pointers, so it can be a local: the controls are children of the
    // returned widget and outlive it. The lookup list has to be attached here, while those
    // pointers are at hand.
    d.criarPainel = [this] {
      auto* w = new QWidget;
      Ui::PainelAmostra ui;
      ui.setupUi(w);
      moduloCidade->Lista(*ui.dblCidade);
      return w;
    };
    d.declararCampos = [](ds::DataSet& q) {
      const std::pair<const char*, const char*> rotulos[] = {
          {"codigo", "Código"}, {"nome", "Nome"}, {"quantidade", "Quantidade"}, {"valor", "Valor"},
          {"data", "Data"},     {"ativo", "Ativo"}, {"observacao", "Observação"}, {"codcidade", "Cidade"}};
      for (const auto& [campo, rotulo] : rotulos) q.DeclareField(campo, ds::FieldDeclaration().Label(rotulo));
      // The value is declared a second time to mark it as currency, with its label repeated. The
      // raw bytes of the picture are declared not visible.
      q.DeclareField("valor", ds::FieldDeclaration().Label("Valor").Currency(true));
      q.DeclareField("foto", ds::FieldDeclaration().Visible(false));
    };
    return d;
  }
  // The city is used here just as a lookup list, so it defines neither a panel nor field
  // declarations.
  static TDefinicaoRegistro DefinicaoCidade() {
    TDefinicaoRegistro d;
    d.modulo = "Cidade";
    d.tabela = "cidade";
    d.campoChave = "codcidade";
    d.select = "select codcidade, nomecidade, uf from cidade";
    d.colunaDescricao = "nomecidade";
    d.rotuloDescricao = "Cidade";
    return d;
  }

  // Returns one text per audit row, oldest first by key. The argument goes into the select as it
  // stands, and if it names several columns just the first comes back.
  std::vector<std::string> Historico(const std::string& colunas = "tipoalteracao") {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw("select " + colunas + " from historicoregistro order by codhistoricoregistro");
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }

  // Declared before the modules, so it is destroyed after them; its alerta collects the messages
  // that cases check and gives the answers to questions.
  testsupport::ProgramaTemporario programa{"formularios"};
  std::unique_ptr<TModuloRegistro> moduloCidade, modulo;
  // One action per window, in the order the windows will be created.
  std::deque<std::function<void(QWidget&)>> acoes;
  std::vector<std::string> janelas;
  int cidade1 = 0;
};

// Throws with the child's name when it is missing, so a renamed control in the panel gives a
// readable failure instead of a null dereference.
template <class T>
T& Filho(QWidget& w, const char* nome) {
  T* f = w.findChild<T*>(nome);
  if (f == nullptr) throw std::runtime_error(std::string("no child ") + nome);
  return *f;
}

// Goes through one insertion in a single window: refused when empty, refused as a duplicate, then
// saved. Each refusal must leave the window open with the typed values, since the final save
// relies on fields filled before the second refusal.
TEST_F(RegistroAmostra, NewRecordIsCheckedSavedAuditedAndShownInTheList) {
  auto& lista = modulo->QLista();
  lista.Open();
  // Queued now, run inside Novo below. The captures by reference hold because Novo does not return
  // until the window has closed.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro Amostra");
    EXPECT_TRUE(f.ui().BtnCancelar->isVisibleTo(&f));
    EXPECT_FALSE(f.ui().BtnSair->isVisibleTo(&f));
    EXPECT_TRUE(f.ui().BtnConfirmar->isEnabled());
    for (QPushButton* b : {f.ui().BtnPrimeiro, f.ui().BtnAnterior, f.ui().BtnProximo, f.ui().BtnUltimo})
      EXPECT_FALSE(b->isEnabled()) << "no navigation while inserting";
    // Required: nothing typed yet.
    f.ui().BtnConfirmar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(programa.alerta.Mensagens().back(), "Nome Não Informado");
    EXPECT_EQ(f.focusWidget(), &Filho<app::kit::TDBEditC>(f, "edNome")) << "the missing field gets the focus";
    // Duplicate, compared ignoring case.
    Digitar(&Filho<app::kit::TDBEditC>(f, "edNome"), "beta");
    // The control drops the letter, leaving 42. The date further down is typed as digits alone:
    // 01022025 becomes 01/02/2025, day first, and is stored as 2025-02-01.
    Digitar(&Filho<app::kit::TDBEditC>(f, "edQuantidade"), "4x2");
    Digitar(&Filho<app::kit::TDBEditC>(f, "edValor"), "12,75");
    Digitar(&Filho<app::kit::TDBDateEditC>(f, "edData"), "01022025");
    Digitar(&Filho<app::kit::TDBMemoC>(f, "mmObservacao"), "texto 'livre'");
    auto& cidade = Filho<app::kit::TDBLookupComboBoxC>(f, "dblCidade");
    Focar(cidade);
    // Choosing by code is not a user's choice, so the value is written to the field explicitly.
    // Index 1 must be a city other than cidade1, which is checked after the save.
    cidade.setCurrentIndex(1);
    EXPECT_TRUE(cidade.GravarNoCampo());
    Foto(f, "cadastro-novo");
    f.ui().BtnConfirmar->click();
    EXPECT_TRUE(f.isVisible());
    // Compares just the start of the message, because the code of the existing row follows it and
    // depends on the serial.
    EXPECT_EQ(programa.alerta.Mensagens().back().rfind("Nome beta já Informado no Código ", 0), 0u)
        << programa.alerta.Mensagens().back();
    // Only the name is replaced; the other fields still hold what was typed before the refusal.
    Digitar(&Filho<app::kit::TDBEditC>(f, "edNome"), "Delta");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << "saved and closed";
  });
  ASSERT_TRUE(modulo->Novo(&lista));
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Operação realizada com sucesso!");
  const auto r = conn().ExecuteRaw(
      "select codigo, quantidade, valor, data, observacao, codcidade from amostra where nome = 'Delta'");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 1).AsInt32(), 42) << "the letter was swallowed";
  EXPECT_DOUBLE_EQ(r.field(0, 2).AsDouble(), 12.75);
  EXPECT_EQ(r.field(0, 3).AsText(), "2025-02-01");
  EXPECT_EQ(r.field(0, 4).AsText(), "texto 'livre'");
  EXPECT_NE(r.field(0, 5).AsInt32(), cidade1);
  // One entry in total: neither of the refused attempts may leave an audit row.
  EXPECT_EQ(Historico(), std::vector<std::string>{"Inserção"});
  EXPECT_NE(Historico("informacoes")[0].find("Campo..: Nome\r\n.......: Delta"), std::string::npos);
  EXPECT_EQ(lista.FieldByName("nome").AsString(), "Delta") << "the list is refreshed and on the saved row";
}

TEST_F(RegistroAmostra, CancelKeepsTheTableAndDeletedKeysAreNotReused) {
  auto& lista = modulo->QLista();
  lista.Open();
  // Taken before anything is inserted or deleted, as the mark that a later key has to pass.
  const auto maxAntes = conn().ExecuteRaw("select max(codigo) from amostra").field(0, 0).AsInt32();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(&Filho<app::kit::TDBEditC>(f, "edNome"), "Cancelado");
    // Alt+F4 is ignored while F10 cancels. The order matters, since the window must still be open
    // to receive the second key.
    QTest::keyClick(&f, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(f.isVisible()) << "Alt+F4 never closes the form";
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
  });
  modulo->Novo(&lista);
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Operação Cancelada Com Sucesso!");
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from amostra").field(0, 0).AsInt64(), 3);
  EXPECT_TRUE(Historico().empty());
  // Delete the last row: the audit entry comes first, and its key is never given again.
  lista.Last();
  // Sets the answer to the confirmation question before Excluir asks it; the call would otherwise
  // have no user to answer.
  programa.alerta.Responder(true);
  ASSERT_TRUE(modulo->Excluir(&lista));
  EXPECT_EQ(Historico(), std::vector<std::string>{"Exclusão"});
  EXPECT_EQ(lista.RecordCount(), 2);
  EXPECT_EQ(lista.FieldByName("nome").AsString(), "Beta") << "the list stands on the row before";
  // The row is inserted outside the module, so its key comes from the column's serial sequence,
  // which does not step back when a row is deleted. The test asks for a greater key, not the next
  // one, because sequences may leave gaps.
  conn().ExecuteRaw("insert into amostra (nome) values ('Novo')");
  EXPECT_GT(conn().ExecuteRaw("select codigo from amostra where nome = 'Novo'").field(0, 0).AsInt32(), maxAntes)
      << "a deleted key is not reused";
  programa.alerta.Responder(false);
  EXPECT_FALSE(modulo->Excluir(&lista)) << "answering no deletes nothing";
  // With the list closed there is no current row, so Alterar returns false with a message and
  // opens no window.
  lista.Close();
  EXPECT_FALSE(modulo->Alterar(&lista));
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Não Existe Informação A Ser Alterada!");
}

// A money field shows "1.555,50" and takes what it shows with a cent changed; a
// text it cannot read never holds the clerk: Cancelar, clicked or F10, leaves
// without a word and changes nothing.
TEST_F(RegistroAmostra, MoneyTypedAsShownIsTakenAndCancelAlwaysLeaves) {
  conn().ExecuteRaw("update amostra set valor = 1555.5 where nome = 'Alfa'");
  auto& lista = modulo->QLista();
  // Sorting by key makes Alfa, the first row inserted, the one that First stands on.
  lista.SetSort("codigo");
  lista.Open();
  lista.First();
  // Queues the action and opens the window, once for each way of leaving.
  const auto sair = [&](bool clique) {
    acoes.push_back([&, clique](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      auto& valor = Filho<app::kit::TDBEditC>(f, "edValor");
      EXPECT_EQ(valor.text(), "1.555,50");
      Digitar(&valor, "1,2,3");
      // Remembers how many messages exist before leaving, so that just the ones raised by the
      // cancel are searched for the number complaint.
      const auto avisos = programa.alerta.Mensagens().size();
      // A click takes the focus from the field to the button, while F10 is sent to the field
      // itself. Both routes must leave without validating "1,2,3".
      if (clique) QTest::mouseClick(f.ui().BtnCancelar, Qt::LeftButton);
      else QTest::keyClick(&valor, Qt::Key_F10);
      EXPECT_FALSE(f.isVisible()) << (clique ? "clicked" : "F10");
      for (auto i = avisos; i < programa.alerta.Mensagens().size(); ++i)
        EXPECT_EQ(programa.alerta.Mensagens()[i].find("não é um número"), std::string::npos) << programa.alerta.Mensagens()[i];
    });
    (void)modulo->Alterar(&lista);
  };
  sair(true);
  sair(false);
  EXPECT_DOUBLE_EQ(conn().ExecuteRaw("select valor from amostra where nome = 'Alfa'").field(0, 0).AsDouble(), 1555.5);
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    // The dot groups thousands and the comma marks the cents, so this text is stored as 1555.51.
    Digitar(&Filho<app::kit::TDBEditC>(f, "edValor"), "1.555,51");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << (programa.alerta.Mensagens().empty() ? "" : programa.alerta.Mensagens().back());
  });
  ASSERT_TRUE(modulo->Alterar(&lista));
  EXPECT_DOUBLE_EQ(conn().ExecuteRaw("select valor from amostra where nome = 'Alfa'").field(0, 0).AsDouble(), 1555.51);
}

// Another station deletes the row while this window edits it: the save by
// key changes no row and the clerk is told to reopen, in Portuguese; the
// window stays open and nothing is written. A column another station changed
// meanwhile is kept (each save writes only what its window changed).
TEST_F(RegistroAmostra, RowDeletedOrChangedByAnotherStationIsToldInPortuguese) {
  auto& lista = modulo->QLista();
  lista.SetSort("codigo");
  lista.Open();
  lista.First();
  // A second connection plays the other station. Its changes are made from inside the action,
  // after the window has loaded the row and before it saves.
  auto outra = database().Connect();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    outra->ExecuteRaw("update amostra set quantidade = 77 where nome = 'Alfa'");
    Digitar(&Filho<app::kit::TDBEditC>(f, "edValor"), "12,34");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << (programa.alerta.Mensagens().empty() ? "" : programa.alerta.Mensagens().back());
  });
  ASSERT_TRUE(modulo->Alterar(&lista));
  // Both changes survive: 77 from the other station and 12.34 from this window. Had the save
  // written every column, the quantity would be back to 1.
  EXPECT_EQ(conn().ExecuteRaw("select quantidade || '|' || valor from amostra where nome = 'Alfa'").field(0, 0).AsText(),
            "77|12.34");
  lista.Refresh();
  lista.First();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    // The window still shows the row, but an update by its key now matches nothing. That has to be
    // reported, not taken as a successful save.
    outra->ExecuteRaw("delete from amostra where nome = 'Alfa'");
    Digitar(&Filho<app::kit::TDBEditC>(f, "edValor"), "56,78");
    f.ui().BtnConfirmar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(programa.alerta.Mensagens().back(), app::TErroBanco::kRegistroAlterado);
    f.ui().BtnCancelar->click();
  });
  // Alterar returns true although the window ended in a cancel, so its result tells that there was
  // a row to open and not that something was saved.
  ASSERT_TRUE(modulo->Alterar(&lista));
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from amostra where nome = 'Alfa'").field(0, 0).AsInt64(), 0);
}

TEST_F(RegistroAmostra, EditNavigatesSavingChangesFirst) {
  auto& lista = modulo->QLista();
  lista.SetSort("codigo");
  lista.Open();
  lista.First();
  // Starts on the first of three rows, so both backward buttons are off. The steps then go Alfa,
  // Beta, Gama, with the list and the window moving together.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_FALSE(f.ui().BtnPrimeiro->isEnabled());
    EXPECT_FALSE(f.ui().BtnAnterior->isEnabled());
    EXPECT_TRUE(f.ui().BtnProximo->isEnabled());
    EXPECT_TRUE(f.ui().BtnUltimo->isEnabled());
    Foto(f, "cadastro-alterar");
    // The quantity goes from 1 to 7 and is never confirmed by hand: pressing the next button has
    // to save it before moving.
    Digitar(&Filho<app::kit::TDBEditC>(f, "edQuantidade"), "7");
    f.ui().BtnProximo->click();
    EXPECT_EQ(lista.FieldByName("nome").AsString(), "Beta");
    EXPECT_EQ(Filho<app::kit::TDBEditC>(f, "edNome").text(), "Beta");
    EXPECT_FALSE(f.ui().BtnCancelar->isVisibleTo(&f)) << "browsing after the save: Sair shows";
    EXPECT_TRUE(f.ui().BtnSair->isVisibleTo(&f));
    f.ui().BtnUltimo->click();
    EXPECT_EQ(Filho<app::kit::TDBEditC>(f, "edNome").text(), "Gama");
    EXPECT_FALSE(f.ui().BtnProximo->isEnabled());
    // F10 belongs to the cancel button, which is hidden while browsing, so the window must be left
    // through Sair.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(f.isVisible()) << "F10 does nothing while Cancelar is hidden";
    f.ui().BtnSair->click();
  });
  ASSERT_TRUE(modulo->Alterar(&lista));
  EXPECT_EQ(conn().ExecuteRaw("select quantidade from amostra where nome = 'Alfa'").field(0, 0).AsInt32(), 7);
  const auto h = Historico("informacoes");
  ASSERT_EQ(h.size(), 1u) << "moving over unchanged rows writes nothing";
  // The entry gives the column's label with the old and new values, which means the old value was
  // kept until the audit text was written.
  EXPECT_NE(h[0].find("Campo......: Quantidade\r\n-Anterior..: 1\r\n-Novo......: 7"), std::string::npos) << h[0];
}

TEST_F(RegistroAmostra, ListKeysStatusBarAndParameters) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    EXPECT_EQ(f.Painel(1).text(), "Lista Amostra");
    EXPECT_EQ(f.Painel(2).text(), "Registros : 3");
    // Sorting through the grid title must also reach the status bar, which names the column by its
    // label and not by its field name.
    f.ui().DGLista->OrdenarPorTitulo(f.ui().DGLista->ColunaDoCampo("nome"));
    EXPECT_EQ(f.Painel(3).text(), "Ordenação :  Nome");
    EXPECT_EQ(f.CodigoUltimaOrdenacao, 0);
    Foto(f, "lista");
    f.ui().BtnApagar->hide();
    QTest::keyClick(&f, Qt::Key_F3);  // hidden: its key is withdrawn too
    // Inserted behind the list's back, so the fourth row can appear only if F5 really reads the
    // table again. Had F3 deleted a row just before, the count would not reach 4.
    conn().ExecuteRaw("insert into amostra (nome) values ('Zeta')");
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(f.Painel(2).text(), "Registros : 4") << "F5 reads the list again";
    QTest::keyClick(&f, Qt::Key_F9);
  });
  modulo->ChamaLista();
  EXPECT_EQ(janelas, std::vector<std::string>{"FListaAmostra"});
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from amostra").field(0, 0).AsInt64(), 4);

  // Parameters: a pair is used only when named, valued and a parameter of the query.
  TFListaPadrao f;
  ds::Query q(conn());
  q.SetSQL("select codigo, nome from amostra where nome like :padrao");
  f.DSLista->SetDataSet(&q);
  // All four names end in "a", so "%a" returns every row. The second pair names no parameter of
  // the query, and the third has an empty value; if it were used it would replace "%a" and the
  // count would change.
  f.Parametros[0] = {"padrao", "%a"};
  f.Parametros[1] = {"inexistente", "x"};
  f.Parametros[2] = {"padrao", ""};
  f.IniciaLista();
  EXPECT_EQ(q.RecordCount(), 4);
  // The parameter name is matched ignoring case, and running IniciaLista again must read the rows
  // with the new value: "Al%" leaves Alfa.
  f.Parametros[0] = {"PADRAO", "Al%"};
  f.IniciaLista();
  EXPECT_EQ(q.RecordCount(), 1);
}

// Tries each way of searching in the same window, clearing one before the next, since a condition
// left behind would narrow the following result. It ends on Beta, picks it, and checks what the
// caller and the list receive.
TEST_F(RegistroAmostra, SearchSimpleAdvancedFiltersAndPick) {
  auto& lista = modulo->QLista();
  lista.Open();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    auto& q = modulo->QPesquisa();
    EXPECT_EQ(f.size(), QSize(917, 482));
    // Never sorted: the list's first text column is searched from the first key, and named.
    EXPECT_EQ(f.ui().lbPesquisaSimples->text(), "Nome");
    QTest::keyClicks(f.ui().edtPesquisaSimples, "et");
    EXPECT_TRUE(programa.alerta.Mensagens().empty()) << programa.alerta.Mensagens().front();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("nome").AsString(), "Beta");
    f.ui().edtPesquisaSimples->clear();
    EXPECT_EQ(q.RecordCount(), 3);
    f.ui().DGLista->OrdenarPorTitulo(f.ui().DGLista->ColunaDoCampo("nome"));
    EXPECT_EQ(f.ui().lbPesquisaSimples->text(), "Nome");
    f.ui().edtPesquisaSimples->clear();
    QTest::keyClicks(f.ui().edtPesquisaSimples, "et");
    EXPECT_EQ(q.RecordCount(), 1) << "each keystroke narrows";
    f.ui().edtPesquisaSimples->clear();
    EXPECT_EQ(q.RecordCount(), 3);
    f.ui().PcTipoPesquisa->setCurrentWidget(f.ui().TabPesquisaAvancada);
    // Both words must be found, but not in the same column: "alfa" is in the name and "linha" in
    // the memo of one row. The search runs on Return, unlike the simple one, which runs at each
    // key.
    QTest::keyClicks(f.ui().edtPesquisaAvancada, "linha alfa");
    QTest::keyClick(f.ui().edtPesquisaAvancada, Qt::Key_Return);
    EXPECT_EQ(q.RecordCount(), 1);
    f.ui().edtPesquisaAvancada->clear();
    f.ui().BtnPesquisar->click();
    EXPECT_EQ(q.RecordCount(), 3) << "an empty search shows every row again";
    f.ui().PcTipoPesquisa->setCurrentWidget(f.ui().TabFiltro);
    EXPECT_GE(f.QListaColunas.RecordCount(), 7);
    // The value filter leaves Beta with 20 and Gama with 30.25. The second filter adds to it, and
    // as its text is compared as plain text no row remains.
    f.AplicarFiltro(TFiltroTipado::Condicao("valor", "TFloatField", "Maior", "15"), "Valor Maior 15");
    f.AplicarFiltro(TFiltroTipado::Condicao("nome", "TStringField", "Igual", "x' or '1'='1"), "Nome Igual ...");
    EXPECT_EQ(q.RecordCount(), 0) << "a quote in a value matches literally";
    f.ui().btnLimparFiltro->click();
    // Through the dialog: the column chosen, the operator and the value typed.
    auto& colunas = *f.ui().DBLookupComboBoxC1;
    colunas.setCurrentIndex(colunas.findText("Data"));
    // Scheduled before the button is clicked, because the dialog is modal and the click does not
    // return until the dialog closes. The timer fires inside the dialog's loop and finds it as the
    // active modal window.
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<TFFiltroPadrao*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle(), "Filtro Data");
      d->ui().cbOperador->setCurrentText("Igual");
      d->ui().dtData->setDate(QDate(2024, 8, 16));
      d->ui().BtnConfirmar->click();
    });
    // Returns with the filter already applied. Only Beta is dated 16/08/2024, and the caption
    // shows the date in the form the user reads.
    f.ui().btnAdicionarFiltro->click();
    EXPECT_EQ(f.ui().mFiltroAplicado->toPlainText(), "Data Igual 16/08/2024");
    ASSERT_EQ(q.RecordCount(), 1);
    Foto(f, "pesquisa");
    QTest::keyClick(f.ui().DGLista, Qt::Key_Return);  // Enter in the grid confirms
  });
  // The result is the key of the chosen row, compared with the table and not with a constant
  // because serial values are not fixed by the test.
  const long long codigo = modulo->Pesquisa(&lista);
  EXPECT_EQ(codigo, conn().ExecuteRaw("select codigo from amostra where nome = 'Beta'").field(0, 0).AsInt64());
  EXPECT_EQ(lista.FieldByName("nome").AsString(), "Beta") << "the list moves to the chosen row";
  EXPECT_EQ(modulo->QPesquisa().SQL(), Definicao().select) << "closing restores the designed text";

  // Leaving with Esc returns 0 and must not move the list, which is why the list is put on its
  // first row beforehand.
  acoes.push_back([&](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  lista.First();
  EXPECT_EQ(modulo->Pesquisa(&lista), 0);
  EXPECT_EQ(lista.RecNo(), 1) << "Esc leaves the list where it was";
}

TEST_F(RegistroAmostra, TypedFilterDialogBuildsTheConditionOfItsKind) {
  struct Caso {
    const char *tipo, *titulo;
    int operadores;
  };
  // The number of operators depends on the kind of column: text has 4, integers 6, dates 5, and
  // yes/no has none to choose.
  for (const Caso& c : {Caso{"TStringField", "Filtrar Texto", 4}, Caso{"TIntegerField", "Filtrar Valor", 6},
                        Caso{"TDateField", "Filtro Data", 5}, Caso{"TBooleanField", "Filtrar Opção", 0}}) {
    TFFiltroPadrao d("coluna", "Coluna", c.tipo);
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titulo));
    if (c.operadores > 0) {
      EXPECT_EQ(d.ui().cbOperador->count(), c.operadores);
    }
    Foto(d, std::string("filtro-") + c.tipo);
    // Confirmed untouched. For the kinds with operators none is chosen, so Retorno stays empty;
    // the Boolean one needs no operator and yields a condition.
    d.ui().BtnConfirmar->click();
    EXPECT_EQ(d.Retorno.has_value(), c.operadores == 0) << "without an operator nothing is built, but yes/no always is";
  }
  EXPECT_FALSE(TFFiltroPadrao::TemFiltro("TTimeField"));
  TFFiltroPadrao texto("nome", "Nome", "TStringField");
  texto.ui().cbOperador->setCurrentText("Contém");
  texto.ui().edtCampo->setText("a'b");
  texto.ui().BtnConfirmar->click();
  ASSERT_TRUE(texto.Retorno);
  // The caption joins the column's label, the operator and the typed text, with the quote shown as
  // typed and not doubled.
  EXPECT_EQ(texto.Legenda, "Nome Contém a'b");
}

// Widens the history step by step: the current record and logged user, then every record, then
// every user. The counts go 2, 3, 6, and the last step needs an administrator.
TEST_F(RegistroAmostra, HistoryFiltersAndAdministratorAuthorisation) {
  auto& lista = modulo->QLista();
  lista.SetSort("codigo");
  lista.Open();
  // The four dated rows are crossed with two employees, giving eight entries. Those of November
  // fall just outside the month, and those with code 99 belong to no row of amostra.
  conn().Execute(
      "insert into historicoregistro (codfuncionario, datahora, modulo, tabelabanco, codregistro, sequenciaregistro, "
      "informacoes, tipoalteracao) select f.codfuncionario, d.datahora, 'Amostra', 'amostra', d.cod, 0, d.texto, 'Alteração' "
      "from funcionario f, (values (timestamp '2026-12-01 00:00:00', 1, 'meia-noite'), (timestamp '2026-12-16 14:05:09', 1, 'tarde'), "
      "(timestamp '2026-11-30 23:59:59', 1, 'mes passado'), (timestamp '2026-12-02 10:00:00', 99, 'excluido')) "
      "as d(datahora, cod, texto) where f.usuario in ('op', 'ger')",
      {});
  // Code 1 in the insert is a placeholder; it is replaced by the real key of the first row, the
  // one the list stands on.
  conn().ExecuteRaw("update historicoregistro set codregistro = (select min(codigo) from amostra) where codregistro = 1");
  // The clock is fixed before the window opens because the default period is taken from it: any
  // moment of December 2026 gives the 1st to the 31st.
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 16, 15, 0, 0));
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFHistoricoPadrao&>(w);
    auto& q = modulo->QHistorico();
    EXPECT_EQ(f.ui().dtInicial->date(), QDate(2026, 12, 1));
    EXPECT_EQ(f.ui().dtFinal->date(), QDate(2026, 12, 31));
    // For the logged user and the current record, two of the four entries remain: midnight of the
    // 1st and the afternoon of the 16th. The other two fail on the month and on the record.
    ASSERT_EQ(q.RecordCount(), 2) << "whole days: the entry at 00:00:00 of the first day is listed";
    q.Last();
    EXPECT_EQ(q.FieldByName("datahora").DisplayText(), "16/12/2026 14:05:09") << "24-hour clock";
    EXPECT_EQ(q.FieldByName("descricao").AsString(), "Alfa");
    Foto(f, "historico");
    // Every record of the module, a deleted one reading "Excluído".
    f.ui().rbRegistroTodos->click();
    EXPECT_EQ(programa.alerta.Mensagens().back(), "Será Exibido o Histórico de todos os Itens deste Módulo!");
    // The entry for code 99 joins the first two. It has no row to describe it, so its description
    // has to come from elsewhere than the table.
    EXPECT_EQ(q.RecordCount(), 3);
    ASSERT_TRUE(q.Locate("codregistro", {db::Value(std::int64_t{99})}));
    EXPECT_EQ(q.FieldByName("descricao").AsString(), "Excluído");
    // Every user: refused authorisation falls back to "Logado".
    QTimer::singleShot(0, [] {
      auto* adm = qobject_cast<app::kit::TFADM*>(QApplication::activeModalWidget());
      ASSERT_NE(adm, nullptr);
      EXPECT_EQ(adm->ui().DBLookupComboBox1->count(), 2) << "administrators only (the inactive one hidden?)";
      adm->reject();
    });
    // The click blocks until the authorisation window is closed by the timer above. After the
    // refusal the option returns to the logged user and the count stays at 3.
    f.ui().rbUsuarioTodos->click();
    EXPECT_TRUE(f.ui().rbUsuarioLogado->isChecked());
    EXPECT_EQ(q.RecordCount(), 3);
    QTimer::singleShot(0, [] {
      auto* adm = qobject_cast<app::kit::TFADM*>(QApplication::activeModalWidget());
      ASSERT_NE(adm, nullptr);
      adm->ui().DBLookupComboBox1->setCurrentIndex(adm->ui().DBLookupComboBox1->findText("Gerente"));
      adm->ui().edtSenha->setText("ger123");
      Foto(*adm, "autorizacao");
      adm->ui().BitBtn1->click();
    });
    f.ui().rbUsuarioTodos->click();
    EXPECT_TRUE(f.ui().rbUsuarioTodos->isChecked());
    // Three entries in the month for each of the two employees.
    EXPECT_EQ(q.RecordCount(), 6);
    TFVisualizaHistoricoRegistro viewer(*f.dsHistoricoRegistro, &f);
    viewer.show();
    EXPECT_FALSE(viewer.dbmHistorico->toPlainText().isEmpty());
    Foto(viewer, "historico-visualizar");
    // Closes the history window from inside its own loop, which lets ChamaHistorico return.
    f.done(QDialog::Rejected);
  });
  modulo->ChamaHistorico(&lista);
  // Releases the fixed clock, which is shared by the whole program and would otherwise reach later
  // cases.
  app::TRelogio::Liberar();
  const auto op = conn().ExecuteRaw(
      "select a.formulario, f.usuario from operacaoadm a join funcionario f on f.codfuncionario = a.codusuario");
  // Two requests were made and one was granted, so one row is expected. It names the window that
  // asked and the administrator who agreed, not the logged user.
  ASSERT_EQ(op.rowCount(), 1) << "each granted authorisation is recorded";
  EXPECT_EQ(op.field(0, 0).AsText(), "FHistoricoAmostra");
  EXPECT_EQ(op.field(0, 1).AsText(), "ger");
}

TEST_F(RegistroAmostra, AuthorisationRefusesWrongPasswordAndInactiveUser) {
  struct Caso {
    const char *usuario, *senha, *mensagem;
    int quem;
  };
  // The second row uses the operator's own correct password and is still refused, with the same
  // message as a wrong one.
  for (const Caso& c : {Caso{"Gerente", "errada", "Senha Incorreta!", 0}, Caso{"Operador", "op123", "Senha Incorreta!", 0},
                        Caso{"Antigo", "ant123", "Usuário Inativo!", 1}}) {
    // The row is captured by value for the timer, which runs later, inside the modal loop that
    // SolicitaSenhaADM starts.
    QTimer::singleShot(0, [c] {
      auto* adm = qobject_cast<app::kit::TFADM*>(QApplication::activeModalWidget());
      ASSERT_NE(adm, nullptr);
      adm->ui().DBLookupComboBox1->setCurrentIndex(adm->ui().DBLookupComboBox1->findText(c.usuario));
      adm->ui().edtSenha->setText(c.senha);
      adm->ui().BitBtn1->click();
    });
    EXPECT_FALSE(app::kit::TFADM::SolicitaSenhaADM(c.quem, "teste", "FTeste")) << c.usuario;
    EXPECT_EQ(programa.alerta.Mensagens().back(), c.mensagem) << c.usuario;
  }
  // None of the three refusals may leave a record of an authorisation.
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from operacaoadm").field(0, 0).AsInt64(), 0);
}

TEST_F(RegistroAmostra, LayoutsArePerUser) {
  // Opens the list, lets the case look at it or change it, and closes it with F9. What one visit
  // changes must be found by the next, so the visits below depend on their order.
  auto abrir = [&](auto&& depois) {
    acoes.push_back([depois](QWidget& w) {
      depois(static_cast<TFListaRegistro&>(w));
      QTest::keyClick(&w, Qt::Key_F9);
    });
    modulo->ChamaLista();
  };
  abrir([](TFListaRegistro& f) {
    auto* g = f.ui().DGLista;
    g->setColumnWidth(g->ColunaDoCampo("nome"), 333);
    g->setColumnHidden(g->ColunaDoCampo("quantidade"), true);
    // Set directly on the dataset as a plain field name, the kind of sort that is restored; the
    // one made by clicking a title, in the next visit, is not.
    f.ui().DGLista->Modelo().DataSet()->SetSort("nome");
  });

  abrir([](TFListaRegistro& f) {
    auto* g = f.ui().DGLista;
    EXPECT_EQ(g->columnWidth(g->ColunaDoCampo("nome")), 333);
    EXPECT_TRUE(g->isColumnHidden(g->ColunaDoCampo("quantidade")));
    EXPECT_EQ(g->Modelo().DataSet()->Sort(), "nome") << "a bare field name comes back";
    g->OrdenarPorTitulo(g->ColunaDoCampo("valor"));
  });
  // The module keeps its list query between visits, so the sort is cleared here. Whatever sort the
  // next visit shows can then come only from the saved layout.
  modulo->QLista().SetSort("");
  abrir([](TFListaRegistro& f) {
    EXPECT_EQ(f.ui().DGLista->Modelo().DataSet()->Sort(), "") << "a title-click sort is not restored";
  });
  // Overwrites the layouts saved so far, which are those of "op". The visit as "ger" then shows
  // that a user without a saved layout gets the designed one, and the return to "op" shows that a
  // damaged one does not stop the list from opening.
  conn().ExecuteRaw("update configuracaoformulariolistas set lista = '\\x7b7b7b'");
  Logar("ger");
  abrir([](TFListaRegistro& f) {
    auto* g = f.ui().DGLista;
    EXPECT_FALSE(g->isColumnHidden(g->ColunaDoCampo("quantidade"))) << "another user sees the designed layout";
  });
  Logar("op");
  abrir([](TFListaRegistro& f) {
    auto* g = f.ui().DGLista;
    EXPECT_FALSE(g->isColumnHidden(g->ColunaDoCampo("quantidade"))) << "an unreadable layout is ignored";
  });
}

TEST_F(RegistroAmostra, ChildListAndChildDialogOfAParentRecord) {
  // Each parent gets one item and Alfa a second one, so a list filtered by Alfa shows 2 of the 4
  // rows.
  conn().ExecuteRaw(
      "drop table if exists amostraitem; create table amostraitem (codamostraitem serial primary key, "
      "codigo integer references amostra (codigo), descricao varchar(40));"
      "insert into amostraitem (codigo, descricao) select codigo, 'item de ' || nome from amostra;"
      "insert into amostraitem (codigo, descricao) select codigo, 'segundo' from amostra where nome = 'Alfa'");
  const auto alfa = conn().ExecuteRaw("select codigo from amostra where nome = 'Alfa'").field(0, 0).AsInt64();
  QWidget host;
  host.setObjectName("FCadastroAmostraHost");
  host.resize(520, 260);
  ds::Query itens(conn());
  itens.SetSQL("select codamostraitem, codigo, descricao from amostraitem where codigo = :codigo");
  itens.DeclareField("descricao", ds::FieldDeclaration().Label("Descrição"));
  auto* lista = new TFListaBasicoPadrao(&host);
  lista->DSLista->SetDataSet(&itens);
  // The parent column and key are set before the host is shown. The query is not opened here:
  // showing the list fills :codigo and reads the rows.
  lista->CampoPai = "codigo";
  lista->CodigoPai = alfa;
  int novos = 0, alterados = 0;
  QObject::connect(lista->BtnNovo, &QPushButton::clicked, [&] { ++novos; });
  QObject::connect(lista->BtnAlterar, &QPushButton::clicked, [&] { ++alterados; });
  host.show();
  QApplication::processEvents();
  EXPECT_EQ(itens.RecordCount(), 2) << "only the parent's rows";
  Foto(host, "lista-basica");
  conn().ExecuteRaw("insert into amostraitem (codigo, descricao) values (" + std::to_string(alfa) + ", 'terceiro')");
  QTest::keyClick(lista, Qt::Key_F5);
  EXPECT_EQ(itens.RecordCount(), 3) << "F5 reads the child rows again";
  // The keys must act as clicks on the list's buttons, which is why the counters are connected to
  // the buttons and not to the keys.
  QTest::keyClick(lista, Qt::Key_F1);
  QTest::keyClick(lista, Qt::Key_F2);
  EXPECT_EQ(novos, 1);
  EXPECT_EQ(alterados, 1);

  // The child dialog: F9 reaches Confirmar, Alt+F4 does not close it.
  struct Dialogo : TFCadastroBasicoPadrao {
    int confirmados = 0;
    // Calls the base handler first and then counts, so the case can tell that F9 reached the
    // overridden method once.
    void BtnConfirmarClick() override {
      TFCadastroBasicoPadrao::BtnConfirmarClick();
      ++confirmados;
    }
  } dialogo;
  auto* painel = new QWidget;
  auto* l = new QFormLayout(painel);
  auto* rotulo = new QLabel("Descrição");
  auto* edit = new app::kit::TDBEditC;
  edit->setDataField("descricao");
  rotulo->setBuddy(edit);
  l->addRow(rotulo, edit);
  // The panel is put in before the data source is set and the dialog shown, so that its edit is in
  // place to display the current item.
  dialogo.DefinirPainel(painel);
  dialogo.DSTabela->SetDataSet(&itens);
  dialogo.CodigoPai = alfa;
  dialogo.CampoPai = "codigo";
  dialogo.show();
  EXPECT_EQ(edit->text(), QString::fromStdString(itens.FieldByName("descricao").AsString()));
  Foto(dialogo, "cadastro-basico");
  QTest::keyClick(&dialogo, Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(dialogo.isVisible());
  QTest::keyClick(&dialogo, Qt::Key_F9);
  EXPECT_EQ(dialogo.confirmados, 1);
  // Duplicates are looked for among the same parent's rows only.
  edit->set_04VerificaDuplicado(true);
  itens.First();
  itens.Edit();
  // The text belongs to Beta's item, while the row being edited belongs to Alfa. With the parent
  // column given it passes; with an empty one the whole table is searched and it is refused. The
  // difference in case does not hide the match.
  itens.FieldByName("descricao").SetValue(db::Value("ITEM DE BETA"));
  EXPECT_TRUE(TVerificaFormulario::VerificaRegistroExistente("amostraitem", "codamostraitem", "codigo", dialogo))
      << "the same text under another parent passes";
  EXPECT_FALSE(TVerificaFormulario::VerificaRegistroExistente("amostraitem", "codamostraitem", "", dialogo))
      << "without the parent column it is a duplicate";
  // Alfa already has "segundo" in another row, so this is a duplicate under the same parent, again
  // ignoring case.
  itens.FieldByName("descricao").SetValue(db::Value("Segundo"));
  EXPECT_FALSE(TVerificaFormulario::VerificaRegistroExistente("amostraitem", "codamostraitem", "codigo", dialogo));
  EXPECT_EQ(programa.alerta.Mensagens().back().rfind("Descrição Segundo já Informado no ", 0), 0u)
      << programa.alerta.Mensagens().back();
  // Puts back the row's own stored text. The search finds that very row and must leave it out by
  // its key, or an unchanged record could not be saved.
  itens.FieldByName("descricao").SetValue(db::Value("item de Alfa"));
  EXPECT_TRUE(TVerificaFormulario::VerificaRegistroExistente("amostraitem", "codamostraitem", "codigo", dialogo))
      << "its own row is not a duplicate";
  // The edits were made just for the checks, so they are dropped and nothing is written to the
  // item table.
  itens.Cancel();
  dialogo.done(QDialog::Accepted);
}

}  // namespace
