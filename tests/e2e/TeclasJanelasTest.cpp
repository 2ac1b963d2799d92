// The office without a mouse, through the program's own windows on the
// laptop's screen: the main menu opened by Alt+letter, F10 and Alt alone and an
// entry opened from it, a module button opened by Enter; every action of the
// CT-e list by its key; Shift+F10 on a list's grid; Enter on the correction
// letters' focused "Novo" opening a letter, not closing the list; the
// certificate's "..." reached by Tab; the instalments finished by Enter and
// their grid left by Tab; the preview's "Salvar PDF" reached by Tab and
// pressed by Enter. Pictures (the focused button outlined) go to
// test-tmp/notebook.
#include "JanelasNotebook.h"

#include "Balcao.h"

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QToolButton>

#include "HttpsPeer.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TFListaCCeCTe.h"
#include "cte/management/forms/TFListaCTE.h"
#include "platform/crypto/CertStore.h"
#include "platform/report/TSaidaRelatorio.h"
#include "ui_TFGeraParcelasContasReceber.h"
#include "ui_TFPrincipal.h"

namespace {

using namespace notebook;
namespace fs = std::filesystem;

// A key to whatever has the focus (the window itself when nothing has), as the keyboard sends it.
void Tecla(QWidget& janela, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* f = QApplication::focusWidget();
  QTest::keyClick(f != nullptr ? f : &janela, k, m);
  QApplication::processEvents();
}

// The texts of the pop-up menu that Shift+F10 on `w` opens (empty: none). A
// menu that runs a loop of its own is read and closed from a timer, one shown
// without it once the key is handled.
std::vector<std::string> MenuDoTeclado(QWidget& w) {
  std::vector<std::string> itens;
  const auto ler = [&itens] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !itens.empty()) return;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) itens.push_back(a->text().toStdString());
    menu->close();
  };
  e2e::Focar(w);
  QTimer vigia;
  vigia.setInterval(25);
  QObject::connect(&vigia, &QTimer::timeout, ler);
  vigia.start();
  QTest::keyClick(&w, Qt::Key_F10, Qt::ShiftModifier);
  QApplication::processEvents();
  ler();
  vigia.stop();
  return itens;
}

void FecharCom(QWidget& w, const char* botao) {
  if (auto* b = w.findChild<QAbstractButton*>(botao); b != nullptr && b->isVisible() && b->isEnabled()) b->click();
  if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
}

class Teclas : public JanelasNotebook {};

// Every title and entry of the main menu has one underlined letter, unique in
// its menu; Alt+C, F10 and Alt alone open "Configurações", and an entry is
// opened from there by its letters or by the arrows and Enter.
TEST_F(Teclas, OMenuPrincipalAbrePorAltLetraF10EAlt) {
  app::TFPrincipal principal;
  principal.show();
  Ativa(principal);
  std::vector<std::string> problemas;
  const auto conferir = [&problemas](const QString& onde, const QList<QAction*>& acoes) {
    std::set<QChar> letras;
    for (QAction* a : acoes) {
      if (a->isSeparator()) continue;
      const QString texto = a->text();
      const int i = texto.indexOf('&');
      if (i < 0 || i + 1 >= texto.size() || texto.indexOf('&', i + 1) >= 0) {
        problemas.push_back(onde.toStdString() + ": \"" + texto.toStdString() + "\" has no single letter");
        continue;
      }
      if (!letras.insert(texto.at(i + 1).toLower()).second)
        problemas.push_back(onde.toStdString() + ": \"" + texto.toStdString() + "\" repeats its letter");
    }
  };
  conferir("bar", principal.ui().MainMenu1->actions());
  for (QMenu* m : principal.findChildren<QMenu*>()) conferir(m->title(), m->actions());
  EXPECT_TRUE(problemas.empty()) << ::testing::PrintToString(problemas);

  QMenu* configuracoes = principal.ui().Configuracoes1;
  struct Caso {
    const char* oque;
    std::function<void()> abrir;       // until "Configurações" is open
    std::vector<Qt::Key> entrada;      // from there to "Parâmetros do Sistema"
  };
  const std::vector<Caso> casos = {
      {"Alt+C, G, P", [&] { Tecla(principal, Qt::Key_C, Qt::AltModifier); }, {Qt::Key_G, Qt::Key_P}},
      {"F10, Down, Right, Enter",
       [&] { Tecla(principal, Qt::Key_F10); },
       {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}},
      {"Alt, Down, Right, Enter",
       [&] {
         // Alt pressed and released alone marks the bar's first title; Down opens
         // it on its first entry.
         QWidget* f = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &principal;
         QTest::keyPress(f, Qt::Key_Alt, Qt::AltModifier);
         QTest::keyRelease(f, Qt::Key_Alt, Qt::NoModifier);
         QApplication::processEvents();
         QWidget* barra = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : f;
         QTest::keyClick(barra, Qt::Key_Down);
         QApplication::processEvents();
       },
       {Qt::Key_Right, Qt::Key_Return}},
  };
  bool fotografado = false;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    e2e::Balcao balcao;
    std::string aberta;
    balcao.Esperar("TFConfiguracaoCTe", [&aberta](QWidget& w) {
      aberta = w.windowTitle().toStdString();
      FecharCom(w, "BtnCancelar");
    });
    Ativa(principal);
    c.abrir();
    ASSERT_EQ(QApplication::activePopupWidget(), configuracoes) << "\"Configurações\" did not open";
    if (!fotografado) {
      Foto(*configuracoes, "TFPrincipal-menu-configuracoes");
      fotografado = true;
    }
    for (Qt::Key k : c.entrada) {
      QWidget* menu = QApplication::activePopupWidget();
      ASSERT_NE(menu, nullptr) << "the menu closed before its entry was chosen";
      QTest::keyClick(menu, k);
      QApplication::processEvents();
    }
    balcao.Atendido(c.oque);
    EXPECT_EQ(aberta, "Configuração");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  // The module buttons keep their keys: Tab reaches them, Enter (or Space) opens their module.
  {
    e2e::Balcao balcao;
    std::string aberta;
    balcao.Esperar("TFListaCTE", [&aberta](QWidget& w) {
      aberta = w.objectName().toStdString();
      FecharCom(w, "BtnSair");
    });
    Ativa(principal);
    e2e::Focar(*principal.ui().BtnCTe);
    Foto(principal, "TFPrincipal-teclado");
    Tecla(principal, Qt::Key_Return);
    balcao.Atendido("CT-e by Enter");
    EXPECT_EQ(aberta, "FListaCTE");
  }
}

// Each action of the CT-e list by its key, shown in its hint, with the list on
// no CT-e (a period without any): each answers as its click does. Shift+F10
// opens the grid's menu.
TEST_F(Teclas, CadaAcaoDaListaDeCTePorSuaTecla) {
  struct Acao {
    const char* botao;
    Qt::Key tecla;
    const char* dica;
    std::string resposta;  // the start of what it says with no CT-e chosen
  };
  const std::vector<Acao> acoes = {
      {"BitBtn9", Qt::Key_T, "Alt+T", "Selecione um CT-e para transmitir!"},
      {"BitBtn10", Qt::Key_I, "Alt+I", "Selecione um CT-e para imprimir!"},
      {"BitBtn13", Qt::Key_M, "Alt+M", "Selecione um CT-e para enviar por e-mail!"},
      {"BitBtn11", Qt::Key_C, "Alt+C", "Selecione um CT-e para consultar!"},
      {"BitBtn12", Qt::Key_S, "Alt+S", ""},  // the authority's service status: whatever it says
      {"BitBtn15", Qt::Key_N, "Alt+N", "Selecione um CT-e para cancelar!"},
      {"PngBitBtn1", Qt::Key_U, "Alt+U", "Selecione um CT-e para inutilizar!"},
      {"BtnCartaCorrecao", Qt::Key_E, "Alt+E", "Selecione um CT-e para abrir as Cartas de Correção."},
  };
  e2e::Balcao balcao;
  std::vector<std::string> respostas, menu;
  std::map<std::string, int> cliques;
  balcao.Esperar("TFListaCTE", [&](QWidget& w) {
    Ativa(w);
    e2e::Digitar(e2e::Filho<QLineEdit>(w, "edtDataInicial"), "01012001");
    e2e::Digitar(e2e::Filho<QLineEdit>(w, "edtDataFinal"), "31012001");
    e2e::Clicar(w, "btnFiltraLista");
    auto& grade = e2e::Filho<QWidget>(w, "DGLista");
    for (const auto& a : acoes) {
      SCOPED_TRACE(a.botao);
      auto& botao = e2e::Filho<QPushButton>(w, a.botao);
      EXPECT_EQ(botao.toolTip().toStdString(), a.dica);
      QObject::connect(&botao, &QPushButton::clicked, [&cliques, a] { ++cliques[a.botao]; });
      const std::size_t antes = programa.alerta.Mensagens().size();
      e2e::Focar(grade);
      QTest::keyClick(&grade, a.tecla, Qt::AltModifier);
      EXPECT_TRUE(QTest::qWaitFor([&] { return programa.alerta.Mensagens().size() > antes; }, 120000)) << "no answer";
      const auto ditas = programa.alerta.Mensagens();
      respostas.push_back(ditas.size() > antes ? ditas.back().substr(0, a.resposta.size()) : "");
    }
    menu = MenuDoTeclado(grade);
    Foto(w, "TFListaCTE-teclas");
    FecharCom(w, "BtnSair");
  });
  app::TFPrincipal::Comandos()["BtnCTe"]();
  balcao.Atendido("CT-e list");
  std::vector<std::string> esperadas;
  for (const auto& a : acoes) {
    esperadas.push_back(a.resposta);
    EXPECT_EQ(cliques[a.botao], 1) << a.botao;
  }
  EXPECT_EQ(respostas, esperadas);
  EXPECT_NE(std::find(menu.begin(), menu.end(), "Coluna"), menu.end()) << ::testing::PrintToString(menu);
  EXPECT_NE(std::find(menu.begin(), menu.end(), "Alterar Status"), menu.end()) << ::testing::PrintToString(menu);
}

// Shift+F10 opens the grid's menu in every list: a register's list and its search.
TEST_F(Teclas, ShiftF10AbreOMenuDaGradeDeQualquerLista) {
  e2e::Balcao balcao;
  std::vector<std::string> lista, pesquisa;
  balcao.Esperar("TFListaPadrao", [&](QWidget& w) {
    Ativa(w);
    auto& grade = e2e::Filho<QWidget>(w, "DGLista");
    lista = MenuDoTeclado(grade);
    e2e::Focar(grade);
    QTest::keyClick(&grade, Qt::Key_F4);
    FecharCom(w, "BtnSair");
  });
  balcao.Esperar("TFPesquisaPadrao", [&](QWidget& w) {
    Ativa(w);
    pesquisa = MenuDoTeclado(e2e::Filho<QWidget>(w, "DGLista"));
    FecharCom(w, "BtnCancelar");
  });
  app::TFPrincipal::Comandos()["Cidade1"]();
  balcao.Atendido("cities");
  EXPECT_NE(std::find(lista.begin(), lista.end(), "Coluna"), lista.end()) << ::testing::PrintToString(lista);
  EXPECT_FALSE(pesquisa.empty()) << "the search's grid opened no menu";
}

// "Cartas de Correção do CT-e": Enter on the focused "Novo" opens a new
// letter, twice of twice, and the list stays open.
TEST_F(Teclas, EnterNoNovoDasCartasAbreUmaCarta) {
  conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, status) values (" + std::to_string(codcte_) +
                    ", '35270111222333000181570010000000011000000015', 'Transmitida')");
  e2e::Balcao balcao;
  int cartas = 0;
  for (int i = 0; i < 2; ++i)
    balcao.Esperar("TFCadastroCCeCTe", [&cartas](QWidget& w) {
      ++cartas;
      FecharCom(w, "btnCancelar");
    });
  cte::gestao::telas::TFListaCCeCTe lista;
  lista.SetCte(codcte_);
  std::vector<bool> abertaDepois;
  QTimer::singleShot(0, &lista, [&] {
    Ativa(lista);
    auto& novo = e2e::Filho<QPushButton>(lista, "btnNovo");
    for (int i = 0; i < 2; ++i) {
      // Back from the letter's window, the list is the active one again, its focus where it was.
      Ativa(lista);
      novo.setFocus(Qt::TabFocusReason);
      if (i == 0) Foto(lista, "TFListaCCeCTe-novo-focado");
      QTest::keyClick(&novo, Qt::Key_Return);
      QApplication::processEvents();
      abertaDepois.push_back(lista.isVisible());
    }
    if (lista.isVisible()) lista.reject();
  });
  lista.exec();
  balcao.Atendido("correction letters");
  EXPECT_EQ(cartas, 2);
  EXPECT_EQ(abertaDepois, (std::vector<bool>{true, true})) << "Enter on \"Novo\" closed the list";
}

// Parâmetros do Sistema, CT-e › Certificado by keyboard: Tab from the serial
// reaches its "...", Enter there opens the store's choice, Enter chooses the
// certificate and its serial fills the field; Tab goes on to Confirmar,
// outlined.
TEST_F(Teclas, OCertificadoEscolhidoPeloTeclado) {
  namespace pc = platform::crypto;
  const fs::path loja = fs::path(FX_TEST_TMP) / ("loja-teclado-" + std::to_string(::getpid()));
  fs::remove_all(loja);
  fs::create_directories(loja / "My");
  fs::copy_file(fxtest::TestCert("client.p12"), loja / "My" / "client.p12");
  const fs::path raizAntes = pc::CertStore::Root(pc::StoreLocation::CurrentUser);
  pc::CertStore::SetRoot(pc::StoreLocation::CurrentUser, loja);
  const auto store = pc::CertStore::OpenFolder(loja / "My", {pc::SecretText("1234")});
  ASSERT_EQ(store.Entries().size(), 1u);
  cte::gestao::TvxCTe::DefinirSenhaCertificado([] { return std::optional<pc::SecretText>(pc::SecretText("1234")); });
  app::kit::TFSelecionaCertificado::Instalar();
  e2e::Balcao balcao;
  std::string noBotao, depois, serie;
  balcao.Esperar("TFConfiguracaoCTe", [&](QWidget& w) {
    Ativa(w);
    ClicarTitulo(e2e::Filho<QTabWidget>(w, "PageControl1"), "CT-e");
    ClicarTitulo(e2e::Filho<QTabWidget>(w, "pcCTe"), "Certificado");
    Tecla(w, Qt::Key_Tab);
    EXPECT_EQ(Focado(), "edtNumSerie");
    Tecla(w, Qt::Key_Tab);
    noBotao = Focado();
    Foto(w, "TFConfiguracaoCTe-certificado-reticencias");
    balcao.Esperar("TFSelecionaCertificado", [](QWidget& d) {
      Ativa(d);
      Foto(d, "TFSelecionaCertificado-teclado");
      Tecla(d, Qt::Key_Return);
      if (auto* j = qobject_cast<QDialog*>(&d); j != nullptr && j->isVisible()) j->reject();
    });
    Tecla(w, Qt::Key_Return);
    serie = e2e::Filho<QLineEdit>(w, "edtNumSerie").text().toStdString();
    // Back from the choice, the settings are the active window again, the focus on the "...".
    Ativa(w);
    Tecla(w, Qt::Key_Tab);
    depois = Focado();
    Foto(w, "TFConfiguracaoCTe-certificado-confirmar");
    FecharCom(w, "BtnCancelar");
  });
  app::TFPrincipal::Comandos()["ParametrosdoSistema1"]();
  balcao.Atendido("certificate");
  pc::SetCertificateChooser(nullptr);
  cte::gestao::TvxCTe::DefinirSenhaCertificado(nullptr);
  pc::CertStore::SetRoot(pc::StoreLocation::CurrentUser, raizAntes);
  EXPECT_EQ(noBotao, "btnLocalizaCertificadoDigital");
  EXPECT_EQ(serie, store.Entries()[0].serial);
  EXPECT_EQ(depois, "BtnConfirmar");
}

// "Gerar Parcelas" finished by Enter: 1 ⏎ date ⏎ 30 ⏎ the account ⏎ reaches
// the lower "Gerar", ⏎ computes and moves to the upper "Gerar"; Tab and
// Shift+Tab leave the grid; ⏎ on the upper "Gerar" writes and closes.
TEST_F(Teclas, ParcelasTerminadasComEnterEGradeDeixadaComTab) {
  cte::gestao::telas::TFGeraParcelasContasReceber d;
  d.codcliente = static_cast<int>(Contagem("select min(codparticipante) from participante"));
  d.codfrete = codcte_;
  d.documento = "1";
  d.dataemissao = vx::TDate::Encode(2027, 1, 10);
  d.DefinirValor(1555.5);
  e2e::Balcao balcao;
  std::vector<std::string> focos;
  int linhas = 0;
  std::string aposTab, aposShiftTab;
  QTimer::singleShot(0, &d, [&] {
    Ativa(d);
    Digitos("1");
    Tecla(d, Qt::Key_Return);
    Digitos("17012027");
    Tecla(d, Qt::Key_Return);
    Digitos("30");
    Tecla(d, Qt::Key_Return);
    Digitos("R");
    Tecla(d, Qt::Key_Return);
    focos.push_back(Focado());
    Tecla(d, Qt::Key_Return);
    focos.push_back(Focado());
    linhas = d.ui().gridParcelas->rowCount();
    Foto(d, "TFGeraParcelasContasReceber-enter");
    e2e::Focar(*d.ui().gridParcelas);
    Tecla(d, Qt::Key_Tab);
    aposTab = Focado();
    e2e::Focar(*d.ui().gridParcelas);
    Tecla(d, Qt::Key_Backtab, Qt::ShiftModifier);
    aposShiftTab = Focado();
    e2e::Focar(*d.ui().BtnConfirmar);
    Tecla(d, Qt::Key_Return);
    if (d.isVisible()) d.done(QDialog::Rejected);
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted) << ::testing::PrintToString(programa.alerta.Mensagens());
  EXPECT_EQ(focos, (std::vector<std::string>{"btnGerar", "BtnConfirmar"}));
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(aposTab, "BtnConfirmar") << "Tab stayed in the grid";
  EXPECT_EQ(aposShiftTab, "btnGerar") << "Shift+Tab stayed in the grid";
  EXPECT_TRUE(d.gerado);
  EXPECT_EQ(d.ui().BtnConfirmar->text().toStdString(), "Gerar");
  EXPECT_EQ(d.ui().BtnConfirmar->accessibleName().toStdString(), "Gerar (gravar as parcelas)");
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcte = " + std::to_string(codcte_)), 1);
}

// A preview's "Salvar PDF" reached by Tab, outlined, and pressed by Enter: the
// save dialog opens.
TEST_F(Teclas, SalvarPdfDaPreviaPorTabEEnter) {
  platform::report::TRelatorio r;
  r.titulo = "DACTE";
  auto& banda = r.AdicionarBanda("cab", platform::report::TTipoBanda::CabecalhoPagina, 300);
  banda.Adicionar(platform::report::TElemento::Rotulo("t", QRectF(10, 10, 300, 14), "DACTE",
                                                      platform::report::TFonte::Arial(10, true)));
  platform::report::TDocumentoPdf doc;
  doc.sugerido = (fs::path(FX_TEST_TMP) / "notebook" / "previa-teclado.pdf").string();
  bool focado = false, salvar = false;
  QTimer vigia;
  vigia.setInterval(25);
  bool pedido = false;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* arquivo = qobject_cast<QFileDialog*>(w); arquivo != nullptr && arquivo->isVisible()) {
      salvar = true;
      arquivo->reject();
      return;
    }
    auto* previa = qobject_cast<QPrintPreviewDialog*>(w);
    if (previa == nullptr || !previa->isVisible() || pedido) return;
    pedido = true;
    QTimer::singleShot(0, previa, [&, previa] {
      Ativa(*previa);
      for (int i = 0; i < 60 && !focado; ++i) {
        auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget());
        focado = b != nullptr && b->defaultAction() != nullptr && b->defaultAction()->objectName() == "acaoSalvarPdf";
        if (!focado) Tecla(*previa, Qt::Key_Tab);
      }
      if (focado) {
        Foto(*previa, "QPrintPreviewDialog-salvar-pdf-focado");
        Tecla(*previa, Qt::Key_Return);
      }
      previa->reject();
    });
  });
  vigia.start();
  platform::report::TSaidaRelatorio::Visualizar(r, "DACT-e ", doc);
  vigia.stop();
  EXPECT_TRUE(focado) << "Tab never reached \"Salvar PDF\"";
  EXPECT_TRUE(salvar) << "Enter on \"Salvar PDF\" opened no save dialog";
}

}  // namespace
