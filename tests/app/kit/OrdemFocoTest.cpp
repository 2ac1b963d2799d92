// The Tab order of a window follows its screen: built as the base windows
// build theirs (the row of buttons made first, a panel put in afterwards, a
// Designer tab order that lists the pages' fields before their tab widget
// exists in the chain), a shown dialog has its tab titles right before their
// pages and its buttons after the last field; a clicked title takes the focus
// and Tab or Enter goes on into its page. A focused closed combo is outlined
// as a focused edit is, and so is a focused button of every kind. Pictures go
// to test-tmp/kit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "../AplicacaoQt.h"
#include "JanelaKitTeste.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TEstiloFoco.h"
#include "app/kit/TOrdemFoco.h"

using namespace app::kit;

namespace {

using namespace kitteste;

class OrdemFoco : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::AplicacaoQt(); }
};

// The named stops of Tab, in the chain's order.
std::vector<std::string> Cadeia(QWidget& janela) {
  std::vector<std::string> r;
  for (QWidget* w = janela.nextInFocusChain(); w != &janela; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr && !w->objectName().isEmpty() &&
        !w->objectName().startsWith("qt_") && w->window() == &janela)
      r.push_back(w->objectName().toStdString());
  return r;
}

// As the edit windows are made: the buttons below in the .ui before the
// register's panel, which comes in later with a header field and two tabs,
// its Designer order setting the fields one after another.
struct JanelaComAbas {
  QDialog janela;
  QTabWidget* abas = nullptr;
  QLineEdit *cabecalho = nullptr, *a1 = nullptr, *a2 = nullptr, *b1 = nullptr;
  std::unique_ptr<TEnterTabC> enter;
  explicit JanelaComAbas(bool comEnter) {
    janela.setObjectName("janela");
    auto* l = new QVBoxLayout(&janela);
    auto* painel = new QWidget;
    auto* botoes = new QWidget;
    auto* lb = new QHBoxLayout(botoes);
    for (const char* n : {"BtnConfirmar", "BtnCancelar"}) {
      auto* b = new QPushButton(n);
      b->setObjectName(n);
      b->setAutoDefault(false);
      lb->addWidget(b);
    }
    l->addWidget(painel);
    l->addWidget(botoes);
    // The panel's own form, filled while it has no window yet.
    auto* conteudo = new QWidget;
    auto* lc = new QVBoxLayout(conteudo);
    cabecalho = Edit(*lc, "cabecalho");
    auto* pagina1 = new QWidget;
    pagina1->setObjectName("pagina1");
    auto* l1 = new QVBoxLayout(pagina1);
    a1 = Edit(*l1, "a1");
    a2 = Edit(*l1, "a2");
    auto* pagina2 = new QWidget;
    pagina2->setObjectName("pagina2");
    b1 = Edit(*new QVBoxLayout(pagina2), "b1");
    abas = new QTabWidget;
    abas->setObjectName("abas");
    abas->addTab(pagina1, "Primeira");
    abas->addTab(pagina2, "Segunda");
    lc->addWidget(abas);
    QWidget::setTabOrder(cabecalho, a1);
    QWidget::setTabOrder(a1, a2);
    QWidget::setTabOrder(a2, b1);
    (new QVBoxLayout(painel))->addWidget(conteudo);
    if (comEnter) enter = std::make_unique<TEnterTabC>(&janela);
  }
};

TEST_F(OrdemFoco, TabTitlesComeBeforeTheirPagesAndButtonsAfterTheFields) {
  for (const bool comEnter : {false, true}) {
    SCOPED_TRACE(comEnter ? "with Enter as Tab" : "the application's filter");
    JanelaComAbas j(comEnter);
    TOrdemFoco filtro;
    if (!comEnter) qApp->installEventFilter(&filtro);
    const std::vector<std::string> antes = Cadeia(j.janela);
    EXPECT_EQ(antes.front(), "BtnConfirmar") << "the fixture builds the chain as the windows did";
    Mostrar(j.janela);
    std::vector<QWidget*> ordem;
    for (QWidget* w = j.janela.nextInFocusChain(); w != &j.janela; w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr && w->window() == &j.janela &&
          qobject_cast<QTabBar*>(w->parentWidget()) == nullptr)
        ordem.push_back(w);
    std::vector<std::string> nomes;
    for (QWidget* w : ordem) nomes.push_back(w == j.abas->tabBar() ? "titulos" : w->objectName().toStdString());
    EXPECT_EQ(nomes, (std::vector<std::string>{"cabecalho", "titulos", "a1", "a2", "b1", "BtnConfirmar", "BtnCancelar"}));
    // A clicked title holds the focus; Tab and Enter go into its page.
    for (const int aba : {1, 0}) {
      j.cabecalho->setFocus();
      QTest::mouseClick(j.abas->tabBar(), Qt::LeftButton, {}, j.abas->tabBar()->tabRect(aba).center());
      EXPECT_EQ(QApplication::focusWidget(), j.abas->tabBar()) << "the click left the focus on " << Focado();
      QTest::keyClick(j.abas->tabBar(), Qt::Key_Tab);
      EXPECT_EQ(Focado(), aba == 1 ? "b1" : "a1") << "Tab from the title";
      if (!comEnter) continue;
      QTest::mouseClick(j.abas->tabBar(), Qt::LeftButton, {}, j.abas->tabBar()->tabRect(aba).center());
      QTest::keyClick(j.abas->tabBar(), Qt::Key_Return);
      EXPECT_EQ(Focado(), aba == 1 ? "b1" : "a1") << "Enter from the title";
    }
    // The last field of the last page: Tab reaches Confirmar, Enter goes round.
    j.abas->setCurrentIndex(1);
    j.b1->setFocus();
    QTest::keyClick(j.b1, Qt::Key_Tab);
    EXPECT_EQ(Focado(), "BtnConfirmar");
    if (comEnter) {
      j.b1->setFocus();
      QTest::keyClick(j.b1, Qt::Key_Return);
      EXPECT_EQ(Focado(), "cabecalho") << "Enter passes over the buttons";
    }
    // The window opens on its first field.
    if (comEnter) {
      QDialog outra;
      auto* l = new QVBoxLayout(&outra);
      auto* ok = new QPushButton("OK");
      ok->setObjectName("ok");
      auto* campo = new QLineEdit;
      campo->setObjectName("campo");
      l->addWidget(ok);
      l->addWidget(campo);
      // Buttons at the top of a window stay before the fields they stand above.
      TEnterTabC e(&outra);
      Mostrar(outra);
      EXPECT_EQ(Focado(), "campo") << "the window opened on a button";
      EXPECT_EQ(Cadeia(outra), (std::vector<std::string>{"ok", "campo"}));
    }
    Foto(j.janela, comEnter ? "ordem-foco-enter" : "ordem-foco");
    qApp->removeEventFilter(&filtro);
  }
}

// Whether the left edge of the widget, as shown, is drawn in the highlight's
// blue (the base style's own frame is grey).
bool BordaAzul(QWidget& w) {
  const QImage i = w.grab().toImage();
  for (int x = 0; x < 2; ++x)
    for (int y = i.height() / 3; y < 2 * i.height() / 3; ++y)
      if (qBlue(i.pixel(x, y)) - qRed(i.pixel(x, y)) > 40) return true;
  return false;
}

TEST_F(OrdemFoco, AFocusedClosedComboIsOutlinedAsAFocusedEdit) {
  auto* estilo = new TEstiloFoco(QApplication::style()->name());
  QWidget janela;
  janela.setStyle(estilo);
  auto* l = new QVBoxLayout(&janela);
  auto* edit = new QLineEdit("texto");
  auto* combo = new QComboBox;
  combo->addItems({"Normal", "Substituição"});
  auto* outro = new QLineEdit;
  for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, outro}) {
    w->setStyle(estilo);
    l->addWidget(w);
  }
  janela.resize(300, 140);
  Mostrar(janela);
  outro->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(BordaAzul(*combo)) << "a combo without the focus is outlined";
  edit->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(BordaAzul(*edit)) << "the base style's mark of a focused edit";
  combo->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(BordaAzul(*combo)) << "the focused combo looks as it did without the focus";
  Foto(janela, "combo-com-foco");
  janela.setStyle(nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, outro}) w->setStyle(nullptr);
  delete estilo;
}

// A focused button of every kind is outlined too, also when the focus came
// by Enter or by the program (the base style marks a button only after a Tab
// pressed in its window): the clerk sees which button a Space or Enter presses.
TEST_F(OrdemFoco, AFocusedButtonOfEveryKindIsOutlined) {
  auto* estilo = new TEstiloFoco(QApplication::style()->name());
  struct Caso {
    const char* tipo;
    const char* arquivo;
    QAbstractButton* (*criar)();
  };
  const std::vector<Caso> casos = {
      {"push button", "push", []() -> QAbstractButton* { return new QPushButton("Confirmar"); }},
      {"tool button", "tool", []() -> QAbstractButton* {
         auto* b = new QToolButton;
         b->setText("...");
         b->setFocusPolicy(Qt::TabFocus);
         return b;
       }},
      {"check box", "check", []() -> QAbstractButton* { return new QCheckBox("Aceite"); }},
      {"radio button", "radio", []() -> QAbstractButton* { return new QRadioButton("Homologação"); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    QWidget janela;
    janela.setStyle(estilo);
    auto* l = new QVBoxLayout(&janela);
    auto* edit = new QLineEdit;
    QAbstractButton* botao = c.criar();
    for (QWidget* w : std::initializer_list<QWidget*>{edit, botao}) {
      w->setStyle(estilo);
      l->addWidget(w);
    }
    janela.resize(300, 100);
    Mostrar(janela);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(BordaAzul(*botao)) << "a button without the focus is outlined";
    botao->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), botao);
    EXPECT_TRUE(BordaAzul(*botao)) << "the focused button shows no mark";
    Foto(janela, std::string("botao-com-foco-") + c.arquivo);
    janela.setStyle(nullptr);
    for (QWidget* w : janela.findChildren<QWidget*>()) w->setStyle(nullptr);
  }
  delete estilo;
}

}  // namespace
