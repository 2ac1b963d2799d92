// Buttons and menus by keyboard on plain Qt windows with the kit's parts: Enter
// on a focused button clicks that button (a dialog's declared default only
// when the focus is on no other button; never a change of a check box);
// Shift+F10 opens the focused control's pop-up menu, a grid's at its current
// row; a window may make one button a stop of Enter, which Enter then clicks.
// Pictures go to test-tmp/kit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "../AplicacaoQt.h"
#include "JanelaKitTeste.h"
#include "app/kit/TEnterNoBotao.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TMenuPorTeclado.h"

using namespace app::kit;

namespace {

using kitteste::Edit;
using kitteste::Focado;
using kitteste::Foto;
using kitteste::Mostrar;

class TeclasBotoes : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::AplicacaoQt();
    qApp->installEventFilter(&enterNoBotao_);
    qApp->installEventFilter(&menuPorTeclado_);
  }
  void TearDown() override {
    qApp->removeEventFilter(&menuPorTeclado_);
    qApp->removeEventFilter(&enterNoBotao_);
  }
  TEnterNoBotao enterNoBotao_;
  TMenuPorTeclado menuPorTeclado_;
};

// The correction letters' list as it was: a grid, "Novo" (no auto default), a
// "..." tool button, a check box, and "Fechar" declared the default (Enter
// closes the list, as Esc does).
struct ListaComPadrao {
  QDialog janela;
  QTableWidget* grade = new QTableWidget(3, 2);
  QPushButton* novo = new QPushButton("Novo");
  QToolButton* pesquisa = new QToolButton;
  QCheckBox* marca = new QCheckBox("Marcar");
  QPushButton* fechar = new QPushButton("Fechar");
  int novos = 0, pesquisas = 0, fechados = 0;
  ListaComPadrao() {
    auto* l = new QVBoxLayout(&janela);
    grade->setObjectName("grade");
    l->addWidget(grade);
    auto* botoes = new QHBoxLayout;
    novo->setObjectName("novo");
    novo->setAutoDefault(false);
    pesquisa->setObjectName("pesquisa");
    pesquisa->setText("...");
    pesquisa->setFocusPolicy(Qt::TabFocus);
    marca->setObjectName("marca");
    fechar->setObjectName("fechar");
    fechar->setAutoDefault(false);
    fechar->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{novo, pesquisa, marca, fechar}) botoes->addWidget(w);
    l->addLayout(botoes);
    QObject::connect(novo, &QPushButton::clicked, [this] { ++novos; });
    QObject::connect(pesquisa, &QToolButton::clicked, [this] { ++pesquisas; });
    QObject::connect(fechar, &QPushButton::clicked, [this] {
      ++fechados;
      janela.accept();
    });
  }
};

TEST_F(TeclasBotoes, EnterClicksTheFocusedButtonAndTheDefaultOnlyFromElsewhere) {
  struct Caso {
    const char* foco;
    Qt::KeyboardModifiers modificadores;
    bool repetida;             // a held key's repeat
    int novos, pesquisas, fechados;
    bool aberta;               // the window still open
  };
  const std::vector<Caso> casos = {
      {"novo", Qt::NoModifier, false, 1, 0, 0, true},
      {"novo", Qt::KeypadModifier, false, 1, 0, 0, true},
      {"novo", Qt::NoModifier, true, 0, 0, 0, true},
      {"pesquisa", Qt::NoModifier, false, 0, 1, 0, true},
      {"grade", Qt::NoModifier, false, 0, 0, 1, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.foco) + (c.repetida ? " (repeat)" : "") +
                 (c.modificadores == Qt::KeypadModifier ? " (keypad)" : ""));
    ListaComPadrao l;
    Mostrar(l.janela);
    l.janela.findChild<QWidget*>(c.foco)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focado(), c.foco);
    QWidget* f = QApplication::focusWidget();
    const Qt::Key tecla = c.modificadores == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
    if (c.repetida) {
      QKeyEvent repeticao(QEvent::KeyPress, tecla, c.modificadores, QString(), true);
      QApplication::sendEvent(f, &repeticao);
    } else {
      QTest::keyClick(f, tecla, c.modificadores);
    }
    QApplication::processEvents();
    EXPECT_EQ(l.novos, c.novos);
    EXPECT_EQ(l.pesquisas, c.pesquisas);
    EXPECT_EQ(l.fechados, c.fechados);
    EXPECT_EQ(l.janela.isVisible(), c.aberta);
  }
  // Enter on a check box changes nothing (the space bar does).
  ListaComPadrao l;
  Mostrar(l.janela);
  l.marca->setFocus(Qt::TabFocusReason);
  QTest::keyClick(l.marca, Qt::Key_Return);
  EXPECT_FALSE(l.marca->isChecked());
  EXPECT_EQ(l.novos + l.pesquisas, 0);
}

// Shift+F10 asks the focused control for its menu: a grid's at its current
// row, as a click there does; a field's own menu; plain F10 stays the
// window's key (an edit window's "Cancelar").
TEST_F(TeclasBotoes, ShiftF10OpensTheFocusedControlsMenu) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  auto* grade = new QTableWidget(6, 3);
  grade->setObjectName("grade");
  grade->setContextMenuPolicy(Qt::CustomContextMenu);
  l->addWidget(grade);
  auto* acoes = new QTableWidget(3, 2);
  acoes->setObjectName("acoes");
  acoes->setContextMenuPolicy(Qt::ActionsContextMenu);
  acoes->addAction(new QAction("Coluna", acoes));
  l->addWidget(acoes);
  QLineEdit* campo = Edit(*l, "campo");
  std::vector<QPoint> pedidos;
  QObject::connect(grade, &QWidget::customContextMenuRequested, [&](const QPoint& p) { pedidos.push_back(p); });
  janela.resize(500, 500);
  Mostrar(janela);

  grade->setCurrentCell(3, 1);
  grade->setFocus();
  QTest::keyClick(grade, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_TRUE(grade->visualRect(grade->currentIndex()).contains(pedidos[0]))
      << "the menu was asked at " << pedidos[0].x() << "," << pedidos[0].y() << ", not at the current row";
  QTest::keyClick(grade, Qt::Key_F10);
  EXPECT_EQ(pedidos.size(), 1u) << "plain F10 opened the menu";

  // A menu that opens is read and closed from a timer: it runs a loop of its own.
  for (QWidget* w : std::initializer_list<QWidget*>{acoes, campo}) {
    SCOPED_TRACE(w->objectName().toStdString());
    std::vector<std::string> itens;
    QTimer::singleShot(0, [&itens] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) itens.push_back(a->text().toStdString());
      menu->close();
    });
    // A closed menu leaves no window active on this platform: the clerk's window is made it again.
    QApplication::setActiveWindow(&janela);
    w->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w);
    QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(itens.empty()) << "no menu opened";
    if (w == acoes) {
      EXPECT_EQ(itens, std::vector<std::string>{"Coluna"});
    }
  }
}

// "Gerar Parcelas" by keys: Enter from the last field goes to the button that
// computes (made a stop of Enter), not past it into the grid; Enter there
// clicks it. Any other button is still passed over.
TEST_F(TeclasBotoes, AButtonMadeAStopOfEnterIsReachedAndClickedByEnter) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  Edit(*l, "parcelas");
  auto* conta = new QComboBox;
  conta->setObjectName("conta");
  conta->addItems({"", "Receita de Fretes"});
  l->addWidget(conta);
  auto* outro = new QPushButton("...");
  outro->setObjectName("outro");
  l->addWidget(outro);
  auto* gerar = new QPushButton("Gerar");
  gerar->setObjectName("gerar");
  l->addWidget(gerar);
  auto* grade = new QTableWidget(2, 2);
  grade->setObjectName("grade");
  l->addWidget(grade);
  TEnterTabC enter(&janela);
  TEnterTabC::ParadaDeEnter(*gerar);
  int gerados = 0, outros = 0;
  QObject::connect(gerar, &QPushButton::clicked, [&] { ++gerados; });
  QObject::connect(outro, &QPushButton::clicked, [&] { ++outros; });
  Mostrar(janela);
  janela.findChild<QLineEdit*>("parcelas")->setFocus();
  std::vector<std::string> visitados{Focado()};
  for (int i = 0; i < 2; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    visitados.push_back(Focado());
  }
  EXPECT_EQ(visitados, (std::vector<std::string>{"parcelas", "conta", "gerar"}));
  EXPECT_EQ(gerados, 0) << "reaching the button pressed it";
  QTest::keyClick(gerar, Qt::Key_Return);
  EXPECT_EQ(gerados, 1);
  EXPECT_EQ(outros, 0);
  Foto(janela, "parada-de-enter");
}

}  // namespace
