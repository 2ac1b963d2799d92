#pragma once
// The tour of every window of the program on an office laptop's screen
// (1366x768, the offscreen platform configured to it): the fixture with one
// row of each register, and the inspector that meets each modal window as it
// comes up and opens what it opens. Shared by the test programs that go
// through the windows.
// The composition links the report layer, which turns Qt's keyword macros off;
// the kit's headers still use them.
#include "app/reports/PalavrasQt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "../registers/RegistroTeste.h"
#include "../app/RodaMouse.h"
#include "Janelas.h"
#include "OrdemFoco.h"
#include "app/TFEmitente.h"
#include "app/TFPrincipal.h"
#include "app/TFSugestao.h"
#include "app/forms/TFCadastroBasicoPadrao.h"
#include "app/forms/TFCadastroPadrao.h"
#include "app/forms/TFConfiguracaoPadrao.h"
#include "app/forms/TFFiltroPadrao.h"
#include "app/forms/TFListaBasicoPadrao.h"
#include "app/forms/TFListaPadrao.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TAjusteTela.h"
#include "app/kit/TAplicacao.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TFADM.h"
#include "app/kit/TFAlerta.h"
#include "app/kit/TFEditarLista.h"
#include "app/kit/TFObterCampo.h"
#include "app/ordenacao/TFListaOrdenacao.h"
#include "composicao/TComposicao.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFCadastroCTE.h"
#include "cte/management/forms/TFEnviarBoletoEmail.h"
#include "cte/management/forms/TFGeraParcelasContasReceber.h"
#include "cte/management/forms/TFSelecionaPagamentoPlanoContas.h"
#include "cte/management/forms/TFSelecionarBancoBoleto.h"
#include "cte/management/forms/TFValidacaoCTe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "cte/management/forms/TfrmStatusCTE.h"
#include "platform/dataset/Query.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/planoconta/TFuncoesModuloPlano_de_Contas.h"
#include "registers/planoconta/TFuncoesModuloCentro_de_Custo.h"
#include "registers/regimetributario/TFuncoesModuloRegime_Tributario.h"
#include "registers/veiculomdfe/TFuncoesModuloVeiculoMDFe.h"

namespace notebook {

namespace fs = std::filesystem;
namespace db = platform::db;

constexpr int kLargura = 1366, kAltura = 768;

// The offscreen platform's one screen, made the laptop's before the
// application object exists.
inline void TelaDoNotebook() {
  const fs::path config = fs::path(FX_TEST_TMP) / "tela-1366x768.json";
  fs::create_directories(config.parent_path());
  // Test processes running at once share the file: each writes its own copy
  // and renames it into place, so none ever reads one half written.
  const fs::path propria = config.string() + "." + std::to_string(::getpid());
  {
    std::ofstream saida(propria, std::ios::trunc);
    saida << R"({"screens": [{"name": "notebook", "x": 0, "y": 0, "width": )" << kLargura << R"(, "height": )"
          << kAltura << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  }
  fs::rename(propria, config);
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
}

inline std::string Nome(const QWidget& w) {
  std::string n = w.objectName().isEmpty() ? w.metaObject()->className() : w.objectName().toStdString();
  for (char& c : n)
    if (c == ':' || c == '/' || c == ' ') c = '_';
  return n;
}

// The inspector of the tour: each modal window once, as it comes up; what it
// does next depends on the window's kind.
class Vistoria {
 public:
  Vistoria() {
    timer_.setInterval(25);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Olhar(); });
    timer_.start();
  }

  // A window (or one of its pages) is inside the screen with its buttons.
  void Examinar(QWidget& w, const std::string& foto) {
    QApplication::processEvents();
    const QRect livre = w.screen()->availableGeometry();
    const std::string nome = foto + " \"" + w.windowTitle().toStdString() + "\"";
    vistas_.insert(foto);
    const QRect janela = w.frameGeometry();
    EXPECT_TRUE(livre.contains(janela.adjusted(0, -app::kit::TAjusteTela::kBarraTitulo, 0, 0)))
        << nome << ": window " << janela.x() << "," << janela.y() << " " << janela.width() << "x" << janela.height();
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || b->window() != &w) continue;
      // Inside a scroll area the button is reached by scrolling: the area must be on the screen.
      QWidget* limite = b;
      for (QWidget* p = b->parentWidget(); p != nullptr && p != &w; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p) != nullptr) limite = p;
      const QRect r(limite->mapToGlobal(QPoint(0, 0)), limite->size());
      EXPECT_TRUE(livre.contains(r)) << nome << ": button " << b->objectName().toStdString() << " \""
                                     << b->text().toStdString() << "\" at " << r.x() << "," << r.y() << " " << r.width()
                                     << "x" << r.height();
    }
    const fs::path pasta = fs::path(FX_TEST_TMP) / "notebook";
    fs::create_directories(pasta);
    EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / (foto + ".png")).string()), "PNG")) << foto;
  }

  [[nodiscard]] const std::set<std::string>& Vistas() const { return vistas_; }

  // Enter pressed in every field of every window met, before its own steps.
  bool sondarEnter = false;
  // Every window met has its focus chain measured against its screen
  // (OrdemFoco.h), and every row window of the CT-e form gives the focus back
  // to its list, where F1 opens the next.
  bool conferirOrdem = false;
  [[nodiscard]] const std::vector<std::string>& ProblemasOrdem() const { return problemasOrdem_; }
  [[nodiscard]] int JanelasDeLinha() const { return janelasDeLinha_; }
  // "window: field" for each window that Enter in a field opened.
  [[nodiscard]] const std::vector<std::string>& AbertasPorEnter() const { return abertasPorEnter_; }
  [[nodiscard]] int CamposSondados() const { return sondados_; }

 private:
  void Olhar() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    for (const auto& v : vistos_)
      if (v == w) return;
    vistos_.emplace_back(w);
    if (!sondando_.empty()) {
      // Opened by the Enter being probed: noted (a message is no window) and closed.
      if (qobject_cast<app::kit::TFAlerta*>(w) == nullptr)
        abertasPorEnter_.push_back(sondando_ + " -> " + Nome(*w) + " \"" + w->windowTitle().toStdString() + "\"");
      QPointer<QWidget> alvo(w);
      QTimer::singleShot(0, w, [alvo] {
        if (alvo) Fechar(*alvo);
      });
      return;
    }
    QPointer<QWidget> alvo(w);
    // From a timer of its own: this poll must return for the nested loops the clicks start.
    QTimer::singleShot(0, w, [this, alvo] {
      if (alvo) Agir(*alvo);
    });
  }

  static void Clicar(QWidget& w, const char* botao) {
    auto* b = w.findChild<QAbstractButton*>(botao);
    if (b != nullptr && b->isVisible() && b->isEnabled()) b->click();
  }

  static void Fechar(QWidget& w) {
    if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
  }

  // Every page of every tab widget of the window, outermost first.
  void Paginas(QWidget& w, const std::string& foto) {
    for (QTabWidget* abas : w.findChildren<QTabWidget*>()) {
      if (!abas->isVisible()) continue;
      for (int i = 0; i < abas->count(); ++i) {
        if (!abas->isTabVisible(i)) continue;
        abas->setCurrentIndex(i);
        Examinar(w, foto + "-" + abas->widget(i)->objectName().toStdString());
      }
      abas->setCurrentIndex(0);
    }
  }

  // Every field of the window, on every tab page, gets an Enter.
  void Sondar(QWidget& w) {
    std::vector<QPointer<QWidget>> campos;
    for (QWidget* c : w.findChildren<QWidget*>())
      if (c->window() == &w && (c->focusPolicy() & Qt::TabFocus) && c->focusProxy() == nullptr &&
          qobject_cast<QAbstractButton*>(c) == nullptr && qobject_cast<QTabBar*>(c) == nullptr &&
          qobject_cast<QAbstractItemView*>(c->parentWidget()) == nullptr && !c->isHidden())
        campos.emplace_back(c);
    for (const auto& c : campos) {
      if (!w.isVisible()) return;  // a search's Enter chose and closed it
      if (!c) continue;
      e2e::Aba(*c);
      if (!c->isVisibleTo(&w) || !c->isEnabled()) continue;
      QApplication::setActiveWindow(&w);
      c->setFocus();
      QApplication::processEvents();
      if (QApplication::focusWidget() != c) continue;
      const auto soltas = JanelasSoltas();
      sondando_ = Nome(w) + ": " + Nome(*c);
      ++sondados_;
      QTest::keyClick(c, Qt::Key_Return);
      QApplication::processEvents();
      for (QWidget* nova : JanelasSoltas())
        if (!soltas.count(nova)) {
          abertasPorEnter_.push_back(sondando_ + " -> " + Nome(*nova));
          nova->close();
        }
      sondando_.clear();
    }
  }

  // The windows shown apart from the modal chain.
  static std::set<QWidget*> JanelasSoltas() {
    std::set<QWidget*> r;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && !t->isModal() && qobject_cast<QMenu*>(t) == nullptr && t->windowType() != Qt::Popup &&
          t->windowType() != Qt::ToolTip)
        r.insert(t);
    return r;
  }

  void Agir(QWidget& w) {
    const std::string foto = Nome(w);
    if (dynamic_cast<app::forms::TFCadastroBasicoPadrao*>(&w) != nullptr) ++janelasDeLinha_;
    if (conferirOrdem && !ordemConferida_.count(foto)) {
      ordemConferida_.insert(foto);
      for (auto& p : ConferirOrdem(w, foto)) problemasOrdem_.push_back(std::move(p));
    }
    if (sondarEnter) {
      vistas_.insert(foto);
      Sondar(w);
      if (!w.isVisible()) return;
    }
    Examinar(w, foto);
    if (auto* cte = dynamic_cast<cte::gestao::telas::TFCadastroCTE*>(&w)) {
      Paginas(w, foto + "-" + cte->Modelo.toStdString());
      // The lists inside its tabs: "Novo" opens each one's small window.
      for (QTabWidget* abas : w.findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i) {
          if (!abas->isTabVisible(i) || !abas->isVisibleTo(&w)) continue;
          abas->setCurrentIndex(i);
          QApplication::processEvents();
          for (auto* lista : abas->widget(i)->findChildren<app::forms::TFListaBasicoPadrao*>()) {
            if (!lista->isVisible()) continue;
            Clicar(*lista, "BtnNovo");
            if (conferirOrdem) VoltouParaLista(w, *lista);
          }
        }
      Clicar(w, "BtnCancelar");
    } else if (auto* lista = dynamic_cast<app::forms::TFListaPadrao*>(&w)) {
      if (auto* series = w.findChild<QComboBox*>("dblMoseloSerie")) {
        // The CT-e list: "Novo" of each model's series.
        for (int i = 0; i < series->count(); ++i) {
          series->setCurrentIndex(i);
          emit series->activated(i);
          QApplication::processEvents();
          Clicar(w, "BtnNovo");
        }
      } else {
        Clicar(w, "BtnNovo");
      }
      Clicar(w, "BtnPesquisa");
      Clicar(w, "BtnHistorico");
      Clicar(w, "BtnRelatorio");
      Clicar(*lista, "BtnSair");
    } else if (dynamic_cast<app::forms::TFConfiguracaoPadrao*>(&w) != nullptr) {
      Paginas(w, foto);
      Clicar(w, "BtnSair");
    } else if (dynamic_cast<app::forms::TFCadastroPadrao*>(&w) != nullptr ||
               dynamic_cast<app::forms::TFCadastroBasicoPadrao*>(&w) != nullptr) {
      Paginas(w, foto);
      Clicar(w, "BtnCancelar");
      Clicar(w, "BtnSair");
    } else {
      Paginas(w, foto);
    }
    Fechar(w);
  }

  QTimer timer_;
  std::vector<QPointer<QWidget>> vistos_;
  std::set<std::string> vistas_;
  std::string sondando_;
  std::vector<std::string> abertasPorEnter_;
  int sondados_ = 0;
  std::set<std::string> ordemConferida_;
  std::vector<std::string> problemasOrdem_;
  int janelasDeLinha_ = 0;

  // After a row's window closed: the focus on its list's grid, where F1 opens the next one.
  void VoltouParaLista(QWidget& janela, app::forms::TFListaBasicoPadrao& lista) {
    QApplication::processEvents();
    const std::string onde = Nome(janela) + ": " + Nome(lista);
    if (janela.focusWidget() != lista.DGLista) {
      problemasOrdem_.push_back(onde + ": after the row's window the focus is on " +
                                (janela.focusWidget() != nullptr ? Nome(*janela.focusWidget()) : std::string("nothing")));
      return;
    }
    const int antes = janelasDeLinha_;
    QApplication::setActiveWindow(&janela);
    QTest::keyClick(lista.DGLista, Qt::Key_F1);
    QApplication::processEvents();
    if (janelasDeLinha_ != antes + 1) problemasOrdem_.push_back(onde + ": F1 on the list opened no row window");
  }
};

class JanelasNotebook : public registrostest::RegistroTeste {
 protected:
  void SetUp() override {
    TelaDoNotebook();
    testsupport::AplicacaoQt<app::kit::TAplicacao>();
    RegistroTeste::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(QApplication::primaryScreen()->geometry(), QRect(0, 0, kLargura, kAltura))
        << "the offscreen platform took no screen size";
    app::TComposicao::LigarModulos(*qobject_cast<QApplication*>(QApplication::instance()));
    // One row of what the windows list and choose from.
    conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
    if (Contagem("select count(*) from emitente") == 0)
      conn().ExecuteRaw("insert into emitente (razaosocial, cnpjcpf) values ('Transportes Fretix Ltda', '11222333000181')");
    const int sp = static_cast<int>(Contagem("select codcidade from cidade where codigomunicipio = 3550308"));
    serie57_ = static_cast<int>(Contagem("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie"));
    (void)Contagem("insert into modeloserie (modelo, serie) values ('67', '2') returning codmodeloserie");
    conn().Execute("insert into configuracaocte (ultcodmodeloseriecte, rntrc) values (:s, '12345678')",
                   {{"s", db::Value(serie57_)}});
    const int cfop = static_cast<int>(Contagem("insert into cfop (codigo, nomecfop) values (5353, 'PRESTACAO DE SERVICO "
                                                "DE TRANSPORTE') returning codcfop"));
    const int parte = static_cast<int>(Contagem(
        "insert into participante (razaossocialnome, cnpjcpf, codcidade) values ('Remetente Comercio Ltda', "
        "'11.444.777/0001-61', " + std::to_string(sp) + ") returning codparticipante"));
    (void)Contagem("insert into planoconta (descicao, tipo) values ('Receita de Fretes', 'E') returning codplanoconta");
    codcte_ = static_cast<int>(Contagem(
        "insert into cte (numerocte, codmodeloserie, codcfop, codcidadeinicioprestacao, codcidadefimprestacao, "
        "datahoraemissao, valortotal, codtomador, codremetente, coddestinatario, indicadordepagamento) values (1, " +
        std::to_string(serie57_) + ", " + std::to_string(cfop) + ", " + std::to_string(sp) + ", " + std::to_string(sp) +
        ", now(), 1555.5, " + std::to_string(parte) + ", " + std::to_string(parte) + ", " + std::to_string(parte) +
        ", 'A Pagar') returning codcte"));
  }
  int serie57_ = 0, codcte_ = 0;
};

// The windows the main window's commands open, with what their lists open.
inline void Percorrer(Vistoria& vistoria) {
  app::TFPrincipal principal;
  principal.show();
  QApplication::processEvents();
  vistoria.Examinar(principal, "TFPrincipal");
  for (const char* comando :
       {"BtnParticipante", "Cidade1", "CFOP1", "ModeloSerie1", "PlanodeContas1", "TipoOperacao1", "RTClassificacao1",
        "RTCST1", "RTAnexo1", "RTCCredPres1", "RTIndOper1", "RTAliquota1", "ParametrosdoSistema1",
        "GerarPDFporParticipante1", "BtnCTe"}) {
    SCOPED_TRACE(comando);
    ASSERT_TRUE(app::TFPrincipal::Comandos().count(comando)) << comando;
    app::TFPrincipal::Comandos()[comando]();
  }
  // The registers reached from other windows' search buttons.
  registers::TFuncoesModuloBanco::CriarDM().ChamaLista();
  registers::TFuncoesModuloCentro_de_Custo::CriarDM().ChamaLista();
  registers::TFuncoesModuloRegime_Tributario::CriarDM().ChamaLista();
  registers::TFuncoesModuloVeiculoMDFe::CriarDM().ChamaLista();
  app::TFEmitente::ChamaEmitente();
}

// Helpers of the keyboard tests: a picture of a window, the focused
// control, digits typed into it, a window made active, a tab title clicked.
inline void Foto(QWidget& w, const std::string& nome) {
  const fs::path pasta = fs::path(FX_TEST_TMP) / "notebook";
  fs::create_directories(pasta);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG")) << nome;
}

inline std::string Focado() {
  QWidget* f = QApplication::focusWidget();
  return f == nullptr ? "(nada)" : NomeDe(*f);
}

inline void Digitos(const QString& texto) {
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr) << "no field has the focus";
  registrostest::Teclar(*f, texto);
  QApplication::processEvents();
}

inline void Ativa(QWidget& w) {
  QApplication::setActiveWindow(&w);
  (void)QTest::qWaitForWindowActive(&w);
  QApplication::processEvents();
}

inline void ClicarTitulo(QTabWidget& abas, const QString& titulo) {
  for (int i = 0; i < abas.count(); ++i)
    if (abas.tabText(i) == titulo) {
      e2e::Aba(*abas.tabBar());
      QTest::mouseClick(abas.tabBar(), Qt::LeftButton, {}, abas.tabBar()->tabRect(i).center());
      QApplication::processEvents();
      return;
    }
  ADD_FAILURE() << abas.objectName().toStdString() << " has no tab \"" << titulo.toStdString() << "\"";
}

}  // namespace notebook
