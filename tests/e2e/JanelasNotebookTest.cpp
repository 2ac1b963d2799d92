// Every window of the program on an office laptop's screen (1366x768, the
// offscreen platform configured to it): the program's application object and
// composition over a company database with one row of each register, then a
// tour that opens each command of the main window and, in every list it meets,
// "Novo", "Pesquisar", "Histórico" and "Relatório", every tab of the CT-e
// entry form and every list inside it, and the dialogs no command reaches
// alone. Each window, as it comes up, must lie inside the screen's free area
// (title bar included) with every button it shows inside the screen (a button
// inside a scroll area: that area); each is saved as a PNG under
// test-tmp/notebook. The same tour presses Enter in every field of every
// window it meets, and the CT-e form is gone through by Enter alone.
#include "JanelasNotebook.h"

namespace {

using namespace notebook;
namespace fs = std::filesystem;
namespace db = platform::db;


TEST_F(JanelasNotebook, CadaJanelaDosComandosCabeNaTela) {
  Vistoria vistoria;
  Percorrer(vistoria);
  const auto& vistas = vistoria.Vistas();
  for (const char* esperada : {"TFPrincipal", "FListaParticipante", "FCadastroParticipante", "FPesquisaParticipante",
                               "FCadastroCFOP", "FCadastroPlano_de_Contas", "FCadastroBanco", "TFConfiguracaoCTe",
                               "FListaCTE", "FCadastroCTE", "TFEmitente"})
    EXPECT_TRUE(vistas.count(esperada)) << esperada << " never came up; seen: " << ::testing::PrintToString(vistas);
  std::cout << "janelas vistas: " << ::testing::PrintToString(vistas) << "\n";
}

// Enter in any field of any window the commands open (lists, searches, edit
// windows and the CT-e form with every tab page) moves on or, in a search,
// chooses: it never opens another window.
TEST_F(JanelasNotebook, EnterEmCampoNenhumAbreJanela) {
  Vistoria vistoria;
  vistoria.sondarEnter = true;
  Percorrer(vistoria);
  EXPECT_EQ(vistoria.AbertasPorEnter(), std::vector<std::string>{});
  for (const char* esperada : {"FListaParticipante", "FCadastroParticipante", "FPesquisaParticipante", "FCadastroCFOP",
                               "FCadastroPlano_de_Contas", "FCadastroBanco", "TFConfiguracaoCTe", "FCadastroCTE",
                               "TFEmitente"})
    EXPECT_TRUE(vistoria.Vistas().count(esperada)) << esperada << " was never probed";
  EXPECT_GT(vistoria.CamposSondados(), 300);
  std::cout << "campos sondados: " << vistoria.CamposSondados() << "\n";
}

// Every window the commands open follows its screen in the focus chain: page
// by page in reading order, a row of tab titles right before its pages and
// the buttons after the fields; a clicked tab title sends Tab into its page
// and Enter to the page's first field; after each row window of the CT-e
// form the focus is back on its list, where F1 opens the next.
TEST_F(JanelasNotebook, CadaJanelaSegueATelaNoFoco) {
  Vistoria vistoria;
  vistoria.conferirOrdem = true;
  Percorrer(vistoria);
  for (const auto& p : vistoria.ProblemasOrdem()) ADD_FAILURE() << p;
  for (const char* esperada : {"FCadastroParticipante", "FCadastroCFOP", "TFConfiguracaoCTe", "FCadastroCTE",
                               "FPesquisaParticipante", "TFEmitente", "TFCadastroCTE_Outros_Valores"})
    EXPECT_TRUE(vistoria.Vistas().count(esperada)) << esperada << " was never measured";
  EXPECT_GT(vistoria.JanelasDeLinha(), 8) << "the CT-e form's row windows";
}

// Messages that come up while a window is driven are read and closed (Esc);
// any other window counts as opened.
class Mensagens {
 public:
  explicit Mensagens(QWidget& janela) : janela_(janela) {
    timer_.setInterval(25);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* m = QApplication::activeModalWidget();
      if (m == nullptr || m == &janela_ || !m->isVisible()) return;
      if (auto* label = m->findChild<QLabel*>("texto"); qobject_cast<app::kit::TFAlerta*>(m) && label != nullptr)
        textos.push_back(label->text().toStdString());
      else abertas.push_back(Nome(*m));
      if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    });
    timer_.start();
  }
  std::vector<std::string> textos, abertas;

 private:
  QWidget& janela_;
  QTimer timer_;
};

// The CT-e form by Enter alone (Tab out of its remarks), on a window lower
// than the pages: from "Data Emissão" through the header into each tab in
// turn (inner tabs included),
// never onto a tab title or a button, no window opening, until Enter goes
// round to the header (or Tab out of the remarks, when they are the last
// field, reaches Confirmar, which comes right after it); a page scrolls to the
// field while the tab titles stay where they were. The wheel over a
// participant the clerk has not entered leaves it.
TEST_F(JanelasNotebook, CTePeloEnterAbaPorAba) {
  platform::dataset::Query ctes(conn());
  ctes.SetSQL("select codcte from cte where codcte = " + std::to_string(codcte_));
  ctes.Open();
  std::vector<std::string> abas, paradas, textos, abertas, grades;
  int maiorRolagem = 0;
  bool voltou = false;
  cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = [&](QWidget& w) {
    QTimer::singleShot(0, &w, [&] {
      Mensagens mensagens(w);
      w.resize(1100, 560);
      QApplication::setActiveWindow(&w);
      (void)QTest::qWaitForWindowActive(&w);
      auto& principal = e2e::Filho<QTabWidget>(w, "pcPrincipal");
      auto& destinatario = e2e::Filho<QComboBox>(w, "dblDestinatario");
      e2e::Aba(destinatario);
      const QString quem = destinatario.currentText();
      testsupport::RodaMouse(destinatario, 1);
      testsupport::RodaMouse(destinatario, -2);
      EXPECT_EQ(destinatario.currentText(), quem) << "the wheel changed the recipient";
      principal.setCurrentIndex(0);
      QApplication::processEvents();
      const QPoint titulos = principal.tabBar()->mapTo(&w, QPoint(0, 0));
      auto& inicio = e2e::Filho<QWidget>(w, "edDataEmissao");
      e2e::Focar(inicio);
      for (int i = 0; i < 400; ++i) {
        // A multi-line text keeps Enter for its lines: the clerk leaves it with Tab.
        QWidget* atual = QApplication::focusWidget();
        const bool texto = qobject_cast<QPlainTextEdit*>(atual) != nullptr;
        QTest::keyClick(atual, texto ? Qt::Key_Tab : Qt::Key_Return);
        QApplication::processEvents();
        QWidget* f = QApplication::focusWidget();
        if (f == nullptr || f->window() != &w) {
          ADD_FAILURE() << "Enter took the focus out of the form";
          break;
        }
        if (f == &inicio || (texto && f->objectName() == "BtnConfirmar")) {
          voltou = true;
          break;
        }
        if (qobject_cast<QTabBar*>(f) != nullptr || qobject_cast<QPushButton*>(f) != nullptr) paradas.push_back(Nome(*f));
        if (qobject_cast<QAbstractItemView*>(f) != nullptr) grades.push_back(Nome(*f->parentWidget()->parentWidget()));
        std::string aba = principal.tabText(principal.currentIndex()).toStdString();
        if (auto* internas = qobject_cast<QTabWidget*>(principal.currentWidget()->findChild<QTabWidget*>()))
          aba += " / " + internas->tabText(internas->currentIndex()).toStdString();
        if (abas.empty() || abas.back() != aba) abas.push_back(aba);
        EXPECT_EQ(principal.tabBar()->mapTo(&w, QPoint(0, 0)), titulos) << "the tab titles moved at " << Nome(*f);
        for (QWidget* p = f->parentWidget(); p != nullptr && p != &w; p = p->parentWidget())
          if (auto* area = qobject_cast<QScrollArea*>(p); area != nullptr && principal.isAncestorOf(area)) {
            const QRect visto(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            EXPECT_TRUE(visto.contains(f->mapToGlobal(f->rect().center()))) << Nome(*f) << " is out of view";
            if (area->verticalScrollBar()->value() > maiorRolagem) {
              maiorRolagem = area->verticalScrollBar()->value();
              if (aba.rfind("Envolvidos", 0) == 0) {
                const fs::path pasta = fs::path(FX_TEST_TMP) / "notebook";
                fs::create_directories(pasta);
                EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / "FCadastroCTE-abas-rolagem.png").string())));
              }
            }
          }
      }
      textos = mensagens.textos;
      abertas = mensagens.abertas;
      if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
    });
  };
  EXPECT_TRUE(cte::gestao::telas::TFuncoesModuloCTE::Alterar("57", &ctes));
  cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = nullptr;
  EXPECT_EQ(abas, (std::vector<std::string>{"Envolvidos / Remetente / Destinatário", "Envolvidos / Expeditor / Recebedor",
                                            "Serviços e Impostos", "CT-e Normal / Info. da Carga",
                                            "CT-e Normal / Documentos", "Outros / Observações Gerais"}));
  EXPECT_EQ(grades, (std::vector<std::string>{"FListaOutros_Valores", "FListaQTD_Carga_CTE", "FListaCTE_NF"}))
      << "the lists inside the pages, in their place";
  EXPECT_TRUE(voltou) << "Enter never went round to the header, nor Tab from the last field to Confirmar";
  EXPECT_EQ(paradas, std::vector<std::string>{}) << "Enter stopped on a tab title or a button";
  EXPECT_EQ(abertas, std::vector<std::string>{}) << "Enter opened a window";
  EXPECT_GT(maiorRolagem, 0) << "no page scrolled to a field";
  std::cout << "mensagens: " << ::testing::PrintToString(textos) << "\n";
}

// Every register's edit window, on a new row and on an existing one, opens
// with the focus on its first field that takes typing: what the clerk types
// lands there, and Enter moves on instead of confirming an empty form.
TEST_F(JanelasNotebook, CadaJanelaDeEdicaoAbreNoPrimeiroCampo) {
  conn().ExecuteRaw("insert into banco (nomebanco) values ('Banco do Teste')");
  conn().ExecuteRaw("insert into centrocusto (descricao) values ('Administrativo')");
  conn().ExecuteRaw("insert into veiculomdfe (placa) values ('ABC1D23')");
  struct Caso {
    const char* registro;
    app::forms::TModuloRegistro& modulo;
    const char* campo;
  };
  const Caso casos[] = {
      {"Participante", registers::TFuncoesModuloParticipante::CriarDM(), "edRazao"},
      {"Cidade", registers::TFuncoesModuloCidade::CriarDM(), "edNome"},
      {"CFOP", registers::TFuncoesModuloCFOP::CriarDM(), "edCodigo"},
      {"Modelo / Série", registers::TFuncoesModuloModelo_Serie::CriarDM(), "edModelo"},
      {"Plano de Contas", registers::TFuncoesModuloPlano_de_Contas::CriarDM(), "edDescricao"},
      {"Banco", registers::TFuncoesModuloBanco::CriarDM(), "edNomeBanco"},
      {"Centro de Custo", registers::TFuncoesModuloCentro_de_Custo::CriarDM(), "edDescricao"},
      {"Regime Tributário", registers::TFuncoesModuloRegime_Tributario::CriarDM(), "edNome"},
      {"Veículo", registers::TFuncoesModuloVeiculoMDFe::CriarDM(), "edRntrcVeiculo"},
  };
  for (const auto& c : casos) {
    for (const bool novo : {true, false}) {
      const std::string caso = std::string(c.registro) + (novo ? " (Novo)" : " (Alterar)");
      std::string focado = "(nada)";
      c.modulo.aoCriarJanela = [&](QWidget& w) {
        QTimer::singleShot(0, &w, [&w, &focado] {
          // The window up and active, as the clerk finds it.
          QApplication::setActiveWindow(&w);
          (void)QTest::qWaitForWindowActive(&w);
          if (QWidget* f = QApplication::focusWidget(); f != nullptr && f->window() == &w)
            focado = f->objectName().toStdString();
          if (auto* cancelar = w.findChild<QAbstractButton*>("BtnCancelar"); cancelar != nullptr && cancelar->isVisible())
            cancelar->click();
          if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
        });
      };
      auto& lista = c.modulo.QLista();
      lista.Close();
      lista.Open();
      lista.First();
      if (novo) EXPECT_TRUE(c.modulo.Novo(&lista)) << caso;
      else EXPECT_TRUE(c.modulo.Alterar(&lista)) << caso;
      c.modulo.aoCriarJanela = nullptr;
      EXPECT_EQ(focado, c.campo) << caso;
    }
  }
  // The CT-e's entry form, new and stored.
  platform::dataset::Query ctes(conn());
  ctes.SetSQL("select codcte from cte where codcte = " + std::to_string(codcte_));
  ctes.Open();
  for (const bool novo : {true, false}) {
    std::string focado = "(nada)";
    cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = [&](QWidget& w) {
      QTimer::singleShot(0, &w, [&w, &focado] {
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        if (QWidget* f = QApplication::focusWidget(); f != nullptr && f->window() == &w)
          focado = f->objectName().toStdString();
        if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
      });
    };
    if (novo) EXPECT_TRUE(cte::gestao::telas::TFuncoesModuloCTE::Novo("57", nullptr));
    else EXPECT_TRUE(cte::gestao::telas::TFuncoesModuloCTE::Alterar("57", &ctes));
    cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    EXPECT_EQ(focado, "edDataEmissao") << (novo ? "CT-e (Novo)" : "CT-e (Alterar)");
  }
}

}  // namespace

// The "..." beside a register's lookup comes next to it in the Tab order and
// is pressed by Enter or Space: the clerk reaches the search (and its "Novo")
// without the mouse. The button's own search is its module's to test; here
// it only counts the presses.
TEST_F(JanelasNotebook, ReticenciasDeCadaPesquisaPorTabEEnter) {
  struct Caso {
    const char* registro;
    app::forms::TModuloRegistro& modulo;
    const char* campo;
    const char* botao;
  };
  const Caso casos[] = {
      {"Participante", registers::TFuncoesModuloParticipante::CriarDM(), "DblCidade", "btnPesquisaCidade"},
      {"CFOP", registers::TFuncoesModuloCFOP::CriarDM(), "dblPlanoConta", "btnPesquisaPlanoConta"},
      {"Plano de Contas", registers::TFuncoesModuloPlano_de_Contas::CriarDM(), "dblBanco", "btnPesquisaBanco"},
      {"Plano de Contas", registers::TFuncoesModuloPlano_de_Contas::CriarDM(), "dblCentrodeCusto",
       "btnPesquisaCentrodeCusto"},
      {"Banco", registers::TFuncoesModuloBanco::CriarDM(), "dlCidade", "btnPesquisaCidade"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.registro) + " " + c.botao);
    std::string depoisDoCampo = "(nada)";
    int apertos = 0;
    c.modulo.aoCriarJanela = [&](QWidget& w) {
      QTimer::singleShot(0, &w, [&] {
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        auto* campo = w.findChild<QWidget*>(c.campo);
        auto* botao = w.findChild<QAbstractButton*>(c.botao);
        if (campo != nullptr && botao != nullptr) {
          QObject::disconnect(botao, &QAbstractButton::clicked, nullptr, nullptr);
          QObject::connect(botao, &QAbstractButton::clicked, botao, [&apertos] { ++apertos; });
          campo->setFocus(Qt::TabFocusReason);
          QTest::keyClick(campo, Qt::Key_Tab);
          QApplication::processEvents();
          if (QWidget* f = QApplication::focusWidget(); f != nullptr) depoisDoCampo = f->objectName().toStdString();
          if (QApplication::focusWidget() == botao) {
            QTest::keyClick(botao, Qt::Key_Return);
            QTest::keyClick(botao, Qt::Key_Space);
            QApplication::processEvents();
          }
        }
        if (auto* cancelar = w.findChild<QAbstractButton*>("BtnCancelar"); cancelar != nullptr && cancelar->isVisible())
          cancelar->click();
        if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
      });
    };
    auto& lista = c.modulo.QLista();
    lista.Close();
    lista.Open();
    EXPECT_TRUE(c.modulo.Novo(&lista));
    c.modulo.aoCriarJanela = nullptr;
    EXPECT_EQ(depoisDoCampo, c.botao);
    EXPECT_EQ(apertos, 2) << "Enter and Space each press it once";
  }
}
