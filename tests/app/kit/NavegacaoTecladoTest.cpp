// A form driven by Enter, Tab and the wheel, on plain Qt windows with the
// kit's parts: Enter goes from field to field (never onto a "..." button,
// never changing a check box, into the next tab page); tab titles stay in view over
// scrolled pages; the wheel turns only the focused combo or spin box; Tab
// leaves a multi-line text. Pictures go to test-tmp/kit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "../AplicacaoQt.h"
#include "../RodaMouse.h"
#include "JanelaKitTeste.h"
#include "app/kit/TAbasRolaveis.h"
#include "app/kit/TAreaRolagem.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TRodaSoComFoco.h"
#include "app/kit/TTabEntreCampos.h"

using namespace app::kit;

namespace {

using kitteste::Edit;
using kitteste::Focado;
using kitteste::Foto;
using kitteste::Mostrar;

// Sends key and wheel events to small windows built inside each test and checks where the focus,
// the current tab, the values and the scroll position end up. The usual order is to build the
// layout, attach the helper under test, show the window with Mostrar, focus a starting widget, and
// then press keys. Enter() sends Return to whatever has the focus and returns the new focus by
// object name, so the fields a test steps through need names. FormularioAbas and FormularioRolante
// are ready-made windows that show themselves in their constructors.
class NavegacaoTeclado : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::AplicacaoQt(); }
};

// Enter in the focused widget; the name of the one focused afterwards.
std::string Enter() {
  // The target is looked up at the moment of the press, so consecutive calls walk the form. Some
  // widget must already hold the focus, otherwise focusWidget() is null and there is nothing to
  // send the key to.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  return Focado();
}

TEST_F(NavegacaoTeclado, EnterPassesOverSearchButtonsAndLeavesCheckBoxesAlone) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  Edit(*l, "nome");
  auto* cidade = new QComboBox;
  cidade->setObjectName("cidade");
  cidade->addItems({"Curitiba - PR", "Londrina - PR"});
  l->addWidget(cidade);
  // As the registers had them: focus by click, and a dialog's auto-default.
  auto* pesquisa = new QPushButton("...");
  // Click focus keeps the button out of the Tab chain but still lets a mouse click focus it, which
  // is the state set up again further down.
  pesquisa->setFocusPolicy(Qt::ClickFocus);
  l->addWidget(pesquisa);
  auto* inativo = new QCheckBox("Inativo");
  inativo->setObjectName("inativo");
  l->addWidget(inativo);
  Edit(*l, "obs");
  auto* confirmar = new QPushButton("Confirmar");
  l->addWidget(confirmar);
  // Attached before the window is shown, because a QDialog picks its default button while being
  // shown.
  TEnterTabC enter(&janela);
  enter.SetEnterAsTab(true);
  int pesquisas = 0, confirmados = 0;
  QObject::connect(pesquisa, &QPushButton::clicked, [&] { ++pesquisas; });
  QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmados; });
  Mostrar(janela);
  // Push buttons in a QDialog are auto-default. If one became the default, Return in a line edit
  // would click it instead of moving on.
  EXPECT_FALSE(pesquisa->isDefault()) << "the dialog made the \"...\" its default";
  EXPECT_FALSE(confirmar->isDefault());
  janela.findChild<QLineEdit*>("nome")->setFocus();
  EXPECT_EQ(Enter(), "cidade");
  EXPECT_EQ(Enter(), "inativo") << "Enter stops on no button";
  EXPECT_EQ(Enter(), "obs");
  EXPECT_FALSE(inativo->isChecked()) << "Enter changed the check box";
  EXPECT_EQ(Enter(), "nome") << "from the last field Enter goes round";
  // A click leaves the focus on the "..." (as it was in the registers): still no default.
  pesquisa->setFocus(Qt::MouseFocusReason);
  // An auto-default button normally becomes the dialog's default on receiving the focus, so this
  // has to be checked again after focusing it, not only after showing.
  EXPECT_FALSE(pesquisa->isDefault());
  janela.findChild<QLineEdit*>("obs")->setFocus();
  (void)Enter();
  EXPECT_EQ(pesquisas, 0);
  EXPECT_EQ(confirmados, 0);
  // A focused push button still takes its own Enter.
  confirmar->setFocus();
  // Expecting exactly 1 also proves that the presses before it, including the one that wrapped
  // round from "obs", never reached this button.
  QTest::keyClick(confirmar, Qt::Key_Return);
  EXPECT_EQ(confirmados, 1);
}

// A total the form works out sits between two fields: Tab, Shift+Tab and
// Enter pass over it, whatever kind of control shows it, so the digits typed
// next land in a field that keeps them. A window with read-only fields only
// (a document shown for reading) is still walked by Tab.
struct SoLeitura {
  // Also used as the name suffix of the generated test, so it must be unique and made of
  // characters GoogleTest accepts in names.
  const char* tipo;
  // A factory instead of a widget: the parameter list is evaluated when tests are registered, and
  // a QWidget cannot be created before the QApplication that SetUp provides.
  QWidget* (*criar)();
};

// SetUp comes from the first base and GetParam() from the second, so the parameterised cases get
// the same application setup as the plain ones.
class CampoSomenteLeitura : public NavegacaoTeclado, public ::testing::WithParamInterface<SoLeitura> {};

TEST_P(CampoSomenteLeitura, TabShiftTabAndEnterPassOverIt) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  Edit(*l, "valor");
  QWidget* total = GetParam().criar();
  total->setObjectName("total");
  l->addWidget(total);
  Edit(*l, "receber");
  l->addWidget(new QPushButton("Confirmar"));
  // SetEnterAsTab is not called here, so the Enter steps below rely on the state TEnterTabC has
  // after construction.
  TEnterTabC enter(&janela);
  Mostrar(janela);
  auto* valor = janela.findChild<QLineEdit*>("valor");
  valor->setFocus();
  QTest::keyClick(valor, Qt::Key_Tab);
  EXPECT_EQ(Focado(), "receber");
  // Typed into whatever is focused, not into "receber" by name. Had Tab stopped on the read-only
  // total, the digits would be lost and the next check would fail.
  QTest::keyClicks(QApplication::focusWidget(), "10000");
  EXPECT_EQ(janela.findChild<QLineEdit*>("receber")->text().toStdString(), "10000");
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focado(), "valor");
  EXPECT_EQ(Enter(), "receber");
  // A click still reaches it (to copy the value).
  total->setFocus(Qt::MouseFocusReason);
  // Passing over the total applies to arriving at it; once focused by mouse, it still lets Enter
  // go on to the next field.
  EXPECT_EQ(Enter(), "receber");
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, CampoSomenteLeitura,
    ::testing::Values(SoLeitura{"Linha",
                                []() -> QWidget* {
                                  auto* e = new QLineEdit("1.555,50");
                                  e->setReadOnly(true);
                                  return e;
                                }},
                      SoLeitura{"Numero",
                                []() -> QWidget* {
                                  auto* s = new QSpinBox;
                                  s->setReadOnly(true);
                                  return s;
                                }},
                      SoLeitura{"Memo",
                                []() -> QWidget* {
                                  auto* t = new QPlainTextEdit("Observação");
                                  t->setReadOnly(true);
                                  t->setTabChangesFocus(true);
                                  return t;
                                }}),
    [](const auto& info) { return std::string(info.param.tipo); });

TEST_F(NavegacaoTeclado, AWindowOfReadOnlyFieldsIsStillWalkedByTab) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  Edit(*l, "chave")->setReadOnly(true);
  Edit(*l, "protocolo")->setReadOnly(true);
  TEnterTabC enter(&janela);
  Mostrar(janela);
  janela.findChild<QLineEdit*>("chave")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Focado(), "protocolo");
}

// A header field above tabs: the first page holds inner tabs, a hidden page
// and a disabled field lie on the way.
struct FormularioAbas {
  QDialog janela;
  QTabWidget* abas = new QTabWidget;
  QTabWidget* internas = new QTabWidget;
  // Declared after janela because it takes its address; members are destroyed in reverse, so the
  // helper goes before the window it is attached to.
  TEnterTabC enter{&janela};
  FormularioAbas() {
    auto* l = new QVBoxLayout(&janela);
    Edit(*l, "cabecalho");
    abas->setObjectName("abas");
    internas->setObjectName("internas");
    l->addWidget(abas);
    auto* envolvidos = new QWidget;
    (new QVBoxLayout(envolvidos))->addWidget(internas);
    abas->addTab(envolvidos, "Envolvidos");
    auto* remetente = new QWidget;
    auto* lr = new QVBoxLayout(remetente);
    Edit(*lr, "remetente");
    // Lies between two enabled fields, so Enter from "remetente" has to reach "destinatario" in
    // one press.
    Edit(*lr, "cnpj")->setEnabled(false);
    Edit(*lr, "destinatario");
    internas->addTab(remetente, "Remetente e Destinatário");
    auto* expedidor = new QWidget;
    Edit(*new QVBoxLayout(expedidor), "expedidor");
    internas->addTab(expedidor, "Expedidor");
    auto* servicos = new QWidget;
    Edit(*new QVBoxLayout(servicos), "valor");
    abas->addTab(servicos, "Serviços");
    auto* percurso = new QWidget;
    Edit(*new QVBoxLayout(percurso), "percurso");
    abas->addTab(percurso, "Percurso");
    // Index 2 is "Percurso", so this must come after its addTab. Hiding a tab keeps its index,
    // which is why "Outros" is still 3 in the checks.
    abas->setTabVisible(2, false);
    auto* outros = new QWidget;
    Edit(*new QVBoxLayout(outros), "observacoes");
    abas->addTab(outros, "Outros");
    enter.SetEnterAsTab(true);
    Mostrar(janela);
  }
};

TEST_F(NavegacaoTeclado, EnterGoesFromTheLastFieldOfATabIntoTheNextTab) {
  FormularioAbas f;
  f.janela.findChild<QLineEdit*>("cabecalho")->setFocus();
  EXPECT_EQ(Enter(), "remetente") << "from the header into the shown tab, never onto its titles";
  EXPECT_EQ(Enter(), "destinatario");
  // "destinatario" is the last field of the inner page, and the inner tabs are used up first:
  // inner index 0 becomes 1 while the outer index stays 0.
  EXPECT_EQ(Enter(), "expedidor");
  EXPECT_EQ(f.internas->currentIndex(), 1) << "the inner tab switched";
  EXPECT_EQ(f.abas->currentIndex(), 0);
  // The inner tabs have no further page, so the step moves up to the outer widget, from index 0 to
  // 1.
  EXPECT_EQ(Enter(), "valor");
  EXPECT_EQ(f.abas->currentIndex(), 1) << "the outer tab switched";
  // One press goes from outer index 1 to 3, without showing the hidden page 2 in between.
  EXPECT_EQ(Enter(), "observacoes") << "a hidden tab is passed over";
  EXPECT_EQ(f.abas->currentIndex(), 3);
  EXPECT_EQ(Enter(), "cabecalho") << "after the last tab Enter goes round to the header";
  EXPECT_EQ(f.abas->currentIndex(), 3) << "and leaves the tab shown";
  // The way in follows the current page: the same press that led to "remetente" at the start now
  // leads to "observacoes", since index 3 is still shown.
  EXPECT_EQ(Enter(), "observacoes") << "from the header into the tab now shown";
}

TEST_F(NavegacaoTeclado, TabTitlesStayInViewWhileAPageScrolls) {
  QWidget janela;
  janela.setObjectName("janela");
  auto* l = new QVBoxLayout(&janela);
  Edit(*l, "cabecalho");
  auto* rolagem = new TAreaRolagem;
  auto* painel = new QWidget;
  auto* lp = new QVBoxLayout(painel);
  auto* abas = new QTabWidget;
  lp->addWidget(abas);
  // The tabs must be inside the scroll area before Montar is called; the last check of this test
  // shows the exception otherwise.
  rolagem->setWidget(painel);
  l->addWidget(rolagem);
  auto* longa = new QWidget;
  longa->setObjectName("longa");
  auto* ll = new QVBoxLayout(longa);
  // Thirty rows do not fit in the 320-pixel window set below, so the last one can only be seen by
  // scrolling.
  for (int i = 0; i < 30; ++i) Edit(*ll, ("campo" + std::to_string(i)).c_str());
  abas->addTab(longa, "Longa");
  auto* dentro = new QWidget;
  auto* internas = new QTabWidget;
  (new QVBoxLayout(dentro))->addWidget(internas);
  abas->addTab(dentro, "Com abas");
  auto* interna = new QWidget;
  interna->setObjectName("interna");
  Edit(*new QVBoxLayout(interna), "internoCampo");
  internas->addTab(interna, "Interna");
  // Moves the tab widget out of the scroll area and gives the pages their own. Those areas are
  // found below by the page's object name plus "Rolagem", so the pages are named beforehand.
  TAbasRolaveis::Montar(*rolagem, *abas);
  EXPECT_EQ(abas->parentWidget(), &janela) << "the tabs left the scroll area";
  EXPECT_EQ(abas->indexOf(longa), 0) << "the page stays the tab's page";
  EXPECT_NE(interna->findChild<QScrollArea*>("internaRolagem"), nullptr) << "the inner tabs' page scrolls";
  EXPECT_EQ(dentro->findChild<QScrollArea*>("interna" "Rolagem")->parentWidget(), interna);
  TEnterTabC enter(&janela);
  enter.SetEnterAsTab(true);
  janela.resize(500, 320);
  Mostrar(janela);
  // Taken before any scrolling, as the reference for the comparison after the page has moved.
  const QPoint titulos = abas->tabBar()->mapTo(&janela, QPoint(0, 0));
  janela.findChild<QLineEdit*>("campo0")->setFocus();
  // Starting on campo0, 29 presses end on campo29, the last of the 30 fields.
  for (int i = 0; i < 29; ++i) (void)Enter();
  EXPECT_EQ(Focado(), "campo29");
  auto* area = janela.findChild<QScrollArea*>("longaRolagem");
  EXPECT_GT(area->verticalScrollBar()->value(), 0) << "the page scrolled to the focused field";
  // Viewport and field have different parents, so both rectangles are put in global coordinates
  // before comparing them.
  const QRect visto(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
  auto* ultimo = janela.findChild<QLineEdit*>("campo29");
  EXPECT_TRUE(visto.contains(QRect(ultimo->mapToGlobal(QPoint(0, 0)), ultimo->size()))) << "the field is in view";
  EXPECT_EQ(abas->tabBar()->mapTo(&janela, QPoint(0, 0)), titulos) << "the titles did not move";
  EXPECT_TRUE(abas->tabBar()->isVisible());
  Foto(janela, "abas-rolaveis");
  EXPECT_EQ(Enter(), "internoCampo");
  EXPECT_EQ(abas->currentIndex(), 1);
  QWidget fora;
  // Declared after its parent, so it is destroyed first and detaches itself; in the opposite order
  // the parent would delete an object on the stack.
  QTabWidget solta(&fora);
  QScrollArea sem;
  EXPECT_THROW(TAbasRolaveis::Montar(sem, solta), std::invalid_argument) << "tabs outside the scroll area";
}

// A long form in a scroll area with a combo and a spin box half way down.
struct FormularioRolante {
  QWidget janela;
  QScrollArea* area = new QScrollArea;
  QComboBox* combo = new QComboBox;
  QSpinBox* numero = new QSpinBox;
  QLineEdit* antes = new QLineEdit;
  // Destroying the filter also removes it from the application, so it does not act on later tests.
  TRodaSoComFoco roda;
  FormularioRolante() {
    qApp->installEventFilter(&roda);
    auto* conteudo = new QWidget;
    auto* l = new QVBoxLayout(conteudo);
    l->addWidget(antes);
    l->addSpacing(100);
    combo->addItems({"Remetente Ltda", "Destinatário Ltda", "Tomador Ltda"});
    l->addWidget(combo);
    numero->setRange(0, 10);
    // The middle of the range, so a wheel step in either direction would show as a change; at a
    // limit, one direction would go unnoticed.
    numero->setValue(5);
    l->addWidget(numero);
    // Makes the content far taller than the 300-pixel window, leaving room for both wheel turns to
    // scroll.
    l->addSpacing(1500);
    area->setWidget(conteudo);
    area->setWidgetResizable(true);
    (new QVBoxLayout(&janela))->addWidget(area);
    janela.resize(400, 300);
    Mostrar(janela);
    antes->setFocus();
  }
};

TEST_F(NavegacaoTeclado, WheelOverAnUnfocusedComboScrollsTheFormAndLeavesTheValue) {
  FormularioRolante f;
  testsupport::RodaMouse(*f.combo, 1);
  // The first item is current from the start. The same turn moves a focused combo from 0 to 1
  // below, so staying at 0 means the wheel was kept from it.
  EXPECT_EQ(f.combo->currentIndex(), 0) << "the wheel changed a combo the clerk never entered";
  EXPECT_GT(f.area->verticalScrollBar()->value(), 0) << "the form did not scroll";
  EXPECT_TRUE(f.antes->hasFocus()) << "the wheel took the focus";
  // The form has already scrolled once, so the second turn is measured against this position
  // rather than zero.
  const int rolado = f.area->verticalScrollBar()->value();
  testsupport::RodaMouse(*f.numero, 1);
  EXPECT_EQ(f.numero->value(), 5) << "the wheel changed an unfocused spin box";
  EXPECT_GT(f.area->verticalScrollBar()->value(), rolado);
  // Entered, it turns with the wheel.
  f.area->verticalScrollBar()->setValue(0);
  // Handles the pending events of the jump back to the top before the wheel is sent to the combo.
  QApplication::processEvents();
  f.combo->setFocus();
  testsupport::RodaMouse(*f.combo, 1);
  EXPECT_EQ(f.combo->currentIndex(), 1) << "the focused combo turns with the wheel";
}

TEST_F(NavegacaoTeclado, TabLeavesAMultiLineTextAndCtrlTabWritesATab) {
  // Declared before the window so that it outlives it; its destruction takes it off the
  // application again.
  TTabEntreCampos tab;
  qApp->installEventFilter(&tab);
  QWidget janela;
  auto* l = new QVBoxLayout(&janela);
  auto* texto = new QPlainTextEdit;
  auto* memo = new TDBMemoC;
  auto* depois = new QLineEdit;
  for (QWidget* w : std::initializer_list<QWidget*>{texto, memo, depois}) l->addWidget(w);
  Mostrar(janela);
  // The memo is cast to its base so that both texts run through the same steps. Tab from the first
  // lands on the memo, and Tab from the memo lands on the line edit checked after the loop.
  for (QPlainTextEdit* t : {texto, static_cast<QPlainTextEdit*>(memo)}) {
    t->setFocus();
    QTest::keyClicks(t, "linha");
    QTest::keyClick(t, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab adds the one tab character; the plain Tab that follows must leave the text exactly
    // like this.
    EXPECT_EQ(t->toPlainText(), "linha\t");
    EXPECT_TRUE(t->hasFocus());
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(t->toPlainText(), "linha\t") << "Tab wrote into the text";
    EXPECT_FALSE(t->hasFocus()) << "Tab stayed in the text";
  }
  EXPECT_TRUE(depois->hasFocus());
  QTest::keyClicks(depois, "seguinte");
  EXPECT_EQ(memo->toPlainText(), "linha\t");
}

}  // namespace
