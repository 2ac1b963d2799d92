// The widget kit under the offscreen platform: the alert dialog's sizes, kinds
// and keys, the value prompt's limits, the data-aware controls over an
// in-memory dataset, Enter as Tab, the grid's shading, title sort and markers,
// and the certificate window. Each window is saved as a PNG under the build's
// test folder (test-tmp/kit) to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>

#include "../AplicacaoQt.h"
#include "JanelaKitTeste.h"
#include "../shell/ShellTestSupport.h"
#include "app/kit/TDBDateEditC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TFAlerta.h"
#include "app/kit/TFEditarLista.h"
#include "app/kit/TFObterCampo.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "app/kit/TAplicacao.h"
#include "TestPki.h"
#include "platform/crypto/Certificate.h"
#include <QTableWidget>
#include "app/kit/TModeloDataSet.h"
#include "platform/dataset/MemDataSet.h"
#include "ui_TFAlerta.h"
#include "ui_TFEditarLista.h"
#include "ui_TFObterCampo.h"
#include "ui_TFSelecionaCertificado.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using namespace app::kit;
using app::TTipoAlerta;

namespace {

// Hands out the QApplication that testsupport owns. Qt needs one to exist before a widget is
// constructed, so the fixture asks for it ahead of each test body.
QApplication& Aplicacao() { return testsupport::AplicacaoQt(); }

using kitteste::Foto;
using kitteste::Mostrar;

// Runs f on the modal window that the next exec() shows.
void NaJanelaModal(std::function<void(QWidget&)> f) {
  // A zero timer fires only once an event loop runs, so this helper has to be called before the
  // blocking call whose window it should act on. It returns at once, which is why the lambda keeps
  // its own copy of f instead of a reference to the parameter.
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    // An ASSERT inside a lambda leaves only the lambda. Without a modal window the failure is
    // recorded and f is skipped, while the test body carries on.
    ASSERT_NE(w, nullptr);
    f(*w);
  });
}

class Kit : public ::testing::Test {
 protected:
  void SetUp() override { Aplicacao(); }
};

TEST_F(Kit, AlertSizesToItsMessageWithAMinimum) {
  TFAlerta curto("Ok", TTipoAlerta::TAPressioneESC, {}, {});
  // A two-letter message cannot need this much room, so 406 by 136 is the floor that the next
  // dialog is measured against.
  EXPECT_EQ(curto.size(), QSize(406, 136));
  Foto(curto, "alerta-esc");
  std::string longo;
  // Builds 590 characters: ten words of 9 with their space, then fifty of 10. That is far too much
  // for one line, so the text has to wrap.
  for (int i = 0; i < 60; ++i) longo += "palavra" + std::to_string(i) + " ";
  TFAlerta grande(longo, TTipoAlerta::TASimNao, {}, {});
  EXPECT_GT(grande.height(), 136) << "a long message wraps and grows in height";
  // The integer division gives 683, and the two margins of 16 bring the widest dialog allowed to
  // 715 pixels. Beyond that width a message may only make the dialog taller.
  EXPECT_LE(grande.width(), 1366 / 2 + 16 + 16);
  Foto(grande, "alerta-longo");
}

TEST_F(Kit, AlertKindsSetButtonsAndFocus) {
  struct Caso {
    TTipoAlerta tipo;
    const char *confirmar, *cancelar;
    bool botoes;
  };
  // TASimNao and TANaoSim carry the same captions and differ only in which button starts with the
  // focus. TAPressioneESC has no buttons, so its captions stay empty and are not compared.
  const Caso casos[] = {{TTipoAlerta::TAConfirmaCancela, "Confirmar", "Cancelar", true},
                        {TTipoAlerta::TASimNao, "Sim", "Não", true},
                        {TTipoAlerta::TANaoSim, "Sim", "Não", true},
                        {TTipoAlerta::TAPersonalizado, "Gravar", "Descartar", true},
                        {TTipoAlerta::TAPressioneESC, "", "", false}};
  for (const auto& c : casos) {
    // The custom captions go to each kind, not just TAPersonalizado. The kinds with fixed texts
    // are thereby shown to ignore them.
    TFAlerta a("Mensagem", c.tipo, "Gravar", "Descartar");
    a.show();
    QApplication::processEvents();
    EXPECT_EQ(a.ui().PainelBotoes->isVisible(), c.botoes);
    // Label2 takes the place of the button panel: exactly one of the two is visible for each kind.
    EXPECT_EQ(a.ui().Label2->isVisible(), !c.botoes);
    if (c.botoes) {
      EXPECT_EQ(a.ui().BtnConfirmar->text(), QString::fromUtf8(c.confirmar));
      EXPECT_EQ(a.ui().BtnCancelar->text(), QString::fromUtf8(c.cancelar));
      // TANaoSim puts the focus on the refusing button, so a hasty Enter does not confirm. The
      // other kinds with buttons start on the confirming one.
      QWidget* foco = c.tipo == TTipoAlerta::TANaoSim ? a.ui().BtnCancelar : a.ui().BtnConfirmar;
      EXPECT_TRUE(foco->hasFocus()) << static_cast<int>(c.tipo);
    }
    if (c.tipo == TTipoAlerta::TAPersonalizado) Foto(a, "alerta-personalizado");
    a.close();
  }
}

// Drives the static Alerta call, which blocks until its dialog closes. Each answer is therefore
// queued with NaJanelaModal first; with the two lines swapped the call would wait for a click that
// is not yet scheduled.
TEST_F(Kit, AlertAnswersByButtonEnterAndEsc) {
  // Enter on the focused "Não" of TANaoSim answers false; "Sim" answers true.
  NaJanelaModal([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); });
  EXPECT_FALSE(TFAlerta::Alerta("Excluir?", TTipoAlerta::TANaoSim));
  // The cast is unchecked and holds only because the modal window opened by the next call is a
  // TFAlerta.
  NaJanelaModal([](QWidget& w) { static_cast<TFAlerta&>(w).ui().BtnConfirmar->click(); });
  EXPECT_TRUE(TFAlerta::Alerta("Excluir?", TTipoAlerta::TANaoSim));
  NaJanelaModal([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  // Esc counts as a refusal even though this kind starts with the focus on its confirming button.
  EXPECT_FALSE(TFAlerta::Alerta("Gravar?", TTipoAlerta::TAConfirmaCancela));
  NaJanelaModal([](QWidget& w) { static_cast<TFAlerta&>(w).ui().BtnConfirmar->click(); });
  EXPECT_TRUE(TFAlerta::Alerta("Usar?", TTipoAlerta::TAPersonalizado, "Usar", "Não usar"));
}

TEST_F(Kit, AlertTextClickClosesOnlyTheEscKind) {
  TFAlerta pergunta("Texto", TTipoAlerta::TASimNao, {}, {});
  pergunta.show();
  // On a question a click on the text must not pass for an answer, so the dialog has to stay open.
  // On the Esc kind below the same click dismisses it.
  QTest::mouseClick(pergunta.ui().texto, Qt::LeftButton);
  EXPECT_TRUE(pergunta.isVisible());
  pergunta.close();
  TFAlerta aviso("Texto", TTipoAlerta::TAPressioneESC, {}, {});
  aviso.show();
  QTest::mouseClick(aviso.ui().texto, Qt::LeftButton);
  EXPECT_FALSE(aviso.isVisible());
  // Dismissing a notice by clicking its text leaves the answer at false, as a caller reading
  // Resposta must not take it for a confirmation.
  EXPECT_FALSE(aviso.Resposta);
}

TEST_F(Kit, AlertCopiesItsMessageAndIgnoresAltF4) {
  TFAlerta a("Número 57 já Informado", TTipoAlerta::TASimNao, {}, {});
  a.show();
  QTest::keyClick(&a, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Número 57 já Informado");
  // The key event goes straight to the dialog, with no window manager involved, so this checks the
  // dialog's own handling of Alt+F4. The dialog is then ended through reject.
  QTest::keyClick(&a, Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(a.isVisible());
  a.reject();
}

TEST_F(Kit, PromptLimitsAndKinds) {
  // Stands in for the running program and records alerts in programa.alerta. The refusals below
  // can be read back as text, and no modal dialog blocks the test.
  testsupport::ProgramaTemporario programa("kitprompt");
  {
    // With both limits at 44 the prompt accepts one length only. The upper limit acts while
    // typing, the lower one when the user confirms.
    TFObterCampo chave("Chave", "Chave de Acesso", "", 44, 44, TCOperacaoCampo::tcString);
    chave.show();
    QTest::keyClicks(chave.ui().Edit1, QString(45, '3'));
    EXPECT_EQ(chave.ui().Edit1->text().size(), 44) << "the 45th character is refused";
    // Setting 43 characters directly leaves the text one short. The confirm click must then add
    // one message and keep the window open, so the user can correct the value.
    chave.ui().Edit1->setText(QString(43, '3'));
    chave.ui().btnConfirmar->click();
    EXPECT_TRUE(chave.isVisible()) << "43 characters keep the prompt open";
    ASSERT_EQ(programa.alerta.Mensagens().size(), 1u);
    EXPECT_EQ(programa.alerta.Mensagens()[0], "O Tamanho Mínimo para este campo e: 44");
    Foto(chave, "obter-campo");
  }
  struct Caso {
    TCOperacaoCampo tipo;
    const char* valor;
    const char* mostrado;
    const char* digitado;
    const char* depois;
  };
  // Each row gives the starting value, what is shown, the keys typed at the end and the result.
  // For "12,5" with "a1" the letter is dropped and the digit appended, giving "12,51". The integer
  // row keeps only the 7 of "7,b" and does not strip the leading zero, hence "07". A password's
  // starting value is not shown, so typing begins from an empty edit.
  const Caso casos[] = {{TCOperacaoCampo::tcDouble, "12,5", "12,5", "a1", "12,51"},
                        {TCOperacaoCampo::tcDouble, "", "0,00", "x", "0,00"},
                        {TCOperacaoCampo::tcInteger, "", "0", "7,b", "07"},
                        {TCOperacaoCampo::tcSenha, "segredo", "", "ab", "ab"}};
  for (const auto& c : casos) {
    TFObterCampo p("T", "R", c.valor, 0, 0, c.tipo);
    p.show();
    EXPECT_EQ(p.ui().Edit1->text(), QString::fromUtf8(c.mostrado)) << c.valor;
    // Puts the cursor after the shown text without a selection, so the keys append instead of
    // replacing it.
    p.ui().Edit1->end(false);
    QTest::keyClicks(p.ui().Edit1, c.digitado);
    EXPECT_EQ(p.ui().Edit1->text(), QString::fromUtf8(c.depois)) << c.valor;
  }
  NaJanelaModal([](QWidget& w) { static_cast<TFObterCampo&>(w).reject(); });
  std::string valor = "dado";
  // The value goes in and out through the same argument. On cancel the call returns false and also
  // wipes "dado", so a caller that wants the old value back must keep its own copy.
  EXPECT_FALSE(TFObterCampo::ObterCampo("T", "R", valor, 0, 0, TCOperacaoCampo::tcString));
  EXPECT_EQ(valor, "") << "a cancelled prompt empties the value";
}

// A form over an in-memory dataset: name (required), date, city lookup.
struct FormularioMemoria {
  // The member order matters because destruction runs backwards: the window goes first and takes
  // its child controls with it, then the data sources, then the datasets. No control outlives what
  // it is bound to.
  ds::MemDataSet dados, cidades;
  TDataSource fonte, fonteCidades;
  QWidget janela;
  QLabel* lbNome;
  TDBEditC* nome;
  TDBDateEditC* data;
  TDBLookupComboBoxC* cidade;
  QPushButton* botao;
  FormularioMemoria() {
    dados.AddColumn("nome", db::FieldType::String, 40);
    dados.AddColumn("data", db::FieldType::Date);
    dados.AddColumn("codcidade", db::FieldType::Integer);
    // The date starts null and the city key is 2, which the lookup has to turn into "Londrina -
    // PR" from the second list row.
    dados.AddRow({db::Value("Ana"), db::Value(), db::Value(std::int32_t{2})});
    dados.Open();
    cidades.AddColumn("codcidade", db::FieldType::Integer);
    cidades.AddColumn("nomecidade", db::FieldType::String);
    cidades.AddRow({db::Value(std::int32_t{1}), db::Value("Curitiba - PR")});
    cidades.AddRow({db::Value(std::int32_t{2}), db::Value("Londrina - PR")});
    cidades.Open();
    fonte.SetDataSet(&dados);
    fonteCidades.SetDataSet(&cidades);
    auto* l = new QVBoxLayout(&janela);
    lbNome = new QLabel("Nome");
    nome = new TDBEditC;
    nome->setProperty("dataField", "nome");
    // The buddy link ties the label to its edit. It is this label whose font shows the required
    // and the focused state of the edit.
    lbNome->setBuddy(nome);
    data = new TDBDateEditC;
    data->setProperty("dataField", "data");
    cidade = new TDBLookupComboBoxC;
    cidade->setProperty("dataField", "codcidade");
    botao = new QPushButton("Confirmar");
    // Adding the widgets to the layout makes them children of the window, which then owns them.
    // The pointers in the struct only observe.
    for (QWidget* w : std::initializer_list<QWidget*>{lbNome, nome, data, cidade, botao}) l->addWidget(w);
    nome->set_01Obrigatorio(true);
    nome->SetDataSource(&fonte);
    data->SetDataSource(&fonte);
    // The list and the field names are set before the main source is attached, so the control can
    // already translate the current key when it first meets the dataset.
    cidade->SetLista(&fonteCidades, "codcidade", "nomecidade");
    cidade->SetDataSource(&fonte);
    Mostrar(janela);
  }
};

TEST_F(Kit, ControlsShowTypeAndWriteTheirFields) {
  testsupport::ProgramaTemporario programa("kitcontroles");
  FormularioMemoria f;
  EXPECT_EQ(f.nome->text(), "Ana");
  EXPECT_EQ(f.cidade->currentText(), "Londrina - PR");
  // Takes the focus off the name edit first, since the required style is visible only while the
  // edit is not focused.
  f.botao->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f.lbNome->font().bold() && f.lbNome->font().underline()) << "required: bold and underlined";
  f.nome->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f.nome->hasFocus());
  EXPECT_TRUE(f.lbNome->font().bold() && !f.lbNome->font().underline()) << "focused: bold only";
  // Selecting everything makes the typed text replace "Ana" instead of being added to it.
  f.nome->selectAll();
  QTest::keyClicks(f.nome, "Bia");
  EXPECT_EQ(f.dados.state(), ds::DataSet::State::Edit) << "typing puts the dataset into edit";
  // Moving the focus is what triggers the write. Up to here the dataset is in edit but the new
  // name has not been checked in the field.
  f.data->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(f.dados.FieldByName("nome").AsString(), "Bia") << "leaving writes the field";
  EXPECT_TRUE(f.lbNome->font().underline()) << "the required style comes back";
  // February 2025 has 28 days, so the 31st is refused with a message. The later case uses
  // 29/02/2024, which exists because 2024 is a leap year.
  f.data->setText("31/02/2025");
  EXPECT_FALSE(f.data->GravarNoCampo()) << "an impossible date is refused";
  EXPECT_EQ(programa.alerta.Mensagens().back(), "\"31/02/2025\" não é uma data válida.");
  f.data->setText("29/02/2024");
  EXPECT_TRUE(f.data->GravarNoCampo());
  EXPECT_EQ(f.dados.FieldByName("data").AsString(), "29/02/2024");
  int mudancas = 0;
  QObject::connect(f.cidade, &TDBLookupComboBoxC::_OnChange, [&] { ++mudancas; });
  // Index 0 is the row with key 1. Choosing it raises the change signal once and also moves the
  // list dataset to that row.
  f.cidade->setCurrentIndex(0);
  EXPECT_EQ(mudancas, 1);
  EXPECT_EQ(f.cidades.FieldByName("nomecidade").AsString(), "Curitiba - PR") << "the list stands on the chosen entry";
  // Moves the list to Londrina while the control still shows Curitiba. CampoDaLista has to answer
  // for the entry chosen in the control, not for wherever the shared list happens to stand.
  f.cidades.Last();  // the list is shared: another form moved it
  ASSERT_NE(f.cidade->CampoDaLista("nomecidade"), nullptr);
  EXPECT_EQ(f.cidade->CampoDaLista("nomecidade")->AsString(), "Curitiba - PR");
  EXPECT_EQ(f.cidade->CampoDaLista("uf"), nullptr) << "a field the list lacks";
  EXPECT_TRUE(f.cidade->GravarNoCampo());
  EXPECT_EQ(f.dados.FieldByName("codcidade").AsInteger(), 1);
  // Clears the choice and the bound field together: the field is null right after, without a
  // separate GravarNoCampo.
  f.cidade->Limpar();
  EXPECT_EQ(mudancas, 2) << "Limpar changes the key once more";
  EXPECT_TRUE(f.dados.FieldByName("codcidade").IsNull());
  EXPECT_TRUE(f.cidade->Vazio());
  EXPECT_EQ(f.cidade->CampoDaLista("nomecidade"), nullptr) << "nothing chosen";
  Foto(f.janela, "controles");
}

TEST_F(Kit, RequiredLabelKeepsItsStyleWhenTheFocusComesBackTwice) {
  FormularioMemoria f;
  f.nome->setFocus();
  QApplication::processEvents();
  // A window brought back to the front gives the focus again without a loss before.
  QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  // Delivers a second focus-in while the label already has its focused look. If the edit
  // remembered that look as the normal one, the underline would be lost for good when the focus
  // finally leaves.
  QApplication::sendEvent(f.nome, &volta);
  f.botao->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f.lbNome->font().bold() && f.lbNome->font().underline());
}

TEST_F(Kit, DigitsOnlyEditSwallowsLetters) {
  struct Caso {
    bool somente;
    const char* digitado;
    const char* fica;
  };
  // With the filter on, "a1,.b2" loses only its two letters and becomes "1,.2": comma and point
  // pass as well as digits. With it off, everything is kept.
  for (const Caso& c : {Caso{false, "a1,.", "a1,."}, Caso{true, "a1,.b2", "1,.2"}}) {
    // No data source is attached, so the filter is shown to work on the control alone.
    TDBEditC e;
    e.setProperty("_03SomenteNumeros", c.somente);
    QTest::keyClicks(&e, c.digitado);
    EXPECT_EQ(e.text(), c.fica);
  }
  TDBDateEditC d;
  d.setProperty("_03SomenteNumeros", true);
  // Removes the input mask, which would otherwise shape the typed text itself. What remains is the
  // key filter: "1.2,3" loses its point and becomes "12,3".
  d.setInputMask({});
  QTest::keyClicks(&d, "1.2,3");
  EXPECT_EQ(d.text(), "12,3") << "a date edit swallows '.'";
}

TEST_F(Kit, EnterMovesLikeTabAndClicksAFocusedButton) {
  FormularioMemoria f;
  TEnterTabC enter(&f.janela);
  enter.SetEnterAsTab(true);
  int cliques = 0;
  QObject::connect(f.botao, &QPushButton::clicked, [&] { ++cliques; });
  f.nome->setFocus();
  // No button is involved here, so Enter simply moves on to the next control in the window, the
  // date edit.
  QTest::keyClick(f.nome, Qt::Key_Return);
  EXPECT_TRUE(f.data->hasFocus());
  f.botao->setFocus();
  QTest::keyClick(f.botao, Qt::Key_Return);
  EXPECT_EQ(cliques, 1);
  EXPECT_TRUE(f.botao->hasFocus()) << "the click does not move the focus";
  // With AllowDefault off, Enter on a focused button no longer clicks it but moves the focus on
  // like in a field. The count therefore stays at 1.
  enter.AllowDefault = false;
  QTest::keyClick(f.botao, Qt::Key_Return);
  EXPECT_EQ(cliques, 1);
  EXPECT_FALSE(f.botao->hasFocus());
  EXPECT_THROW(TEnterTabC(f.nome), std::invalid_argument) << "the owner must be a form";
}

TEST_F(Kit, DefaultButtonTakesEnterOnlyInTheLastField) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  auto* a = new QLineEdit;
  auto* b = new QLineEdit;
  auto* confirmar = new QPushButton("Confirmar");
  auto* cancelar = new QPushButton("Cancelar");
  for (QWidget* w : std::initializer_list<QWidget*>{a, b, confirmar, cancelar}) l->addWidget(w);
  // Buttons in a QDialog are auto-default, and a focused one would then act as the default.
  // Turning that off leaves confirmar as the only default, so the counts below are unambiguous.
  confirmar->setAutoDefault(false);
  cancelar->setAutoDefault(false);
  confirmar->setDefault(true);
  TEnterTabC enter(&janela);
  enter.SetEnterAsTab(true);
  int confirmados = 0, cancelados = 0;
  QObject::connect(confirmar, &QPushButton::clicked, [&] { ++confirmados; });
  QObject::connect(cancelar, &QPushButton::clicked, [&] { ++cancelados; });
  Mostrar(janela);
  // Stops here if the window did not become active, since the focus checks that follow would then
  // fail for a reason unrelated to Enter.
  ASSERT_TRUE(janela.isActiveWindow());
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_TRUE(b->hasFocus()) << "Enter in a field before the last moves on";
  EXPECT_EQ(confirmados, 0);
  // Only buttons follow b, so it counts as the last field and Enter clicks the default button
  // instead of moving on.
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(confirmados, 1) << "Enter in the last field clicks the window's default button";
  cancelar->setFocus();
  // The focused button wins over the default one: cancelados rises while confirmados stays at 1.
  QTest::keyClick(cancelar, Qt::Key_Return);
  EXPECT_EQ(cancelados, 1) << "a focused button takes its own Enter";
  EXPECT_EQ(confirmados, 1);
  confirmar->setDefault(false);
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Return);
  // Going round skips both buttons and lands on a, the first field.
  EXPECT_TRUE(a->hasFocus()) << "without a default button Enter goes round to the first field";
  EXPECT_EQ(confirmados, 1);
}

// A form whose text columns are bounded (nome 10, nota 12) or not (obs).
struct FormularioLimites {
  // As in the form above, the dataset and the source are declared before the window so that they
  // are destroyed after the controls.
  ds::MemDataSet dados;
  TDataSource fonte;
  QWidget janela;
  TDBEditC* nome;
  TDBEditC* obs;
  TDBMemoC* nota;
  FormularioLimites() {
    dados.AddColumn("nome", db::FieldType::String, 10);
    // Without a length argument the column is unbounded, which the 40000-character paste relies
    // on.
    dados.AddColumn("obs", db::FieldType::String);
    dados.AddColumn("nota", db::FieldType::String, 12);
    dados.AddRow({db::Value("Ana"), db::Value(), db::Value()});
    dados.Open();
    fonte.SetDataSet(&dados);
    auto* l = new QVBoxLayout(&janela);
    // The ampersand and the colon are there on purpose: the limit message names the field by this
    // label and must read "Nome", without either of them.
    auto* lbNome = new QLabel("&Nome:");
    nome = new TDBEditC;
    nome->setProperty("dataField", "nome");
    lbNome->setBuddy(nome);
    obs = new TDBEditC;
    obs->setProperty("dataField", "obs");
    auto* lbNota = new QLabel("Nota");
    nota = new TDBMemoC;
    nota->setProperty("dataField", "nota");
    lbNota->setBuddy(nota);
    for (QWidget* w : std::initializer_list<QWidget*>{lbNome, nome, obs, lbNota, nota}) l->addWidget(w);
    for (auto* e : {nome, obs}) e->SetDataSource(&fonte);
    nota->SetDataSource(&fonte);
    Mostrar(janela);
  }
};

TEST_F(Kit, TextTakesAtMostItsColumnAndIsNeverCut) {
  testsupport::ProgramaTemporario programa("kitlimite");
  FormularioLimites f;
  const std::string aviso = "Nome: no máximo 10 caracteres";
  f.nome->setFocus();
  f.nome->selectAll();
  // Twelve letters replace the selected text, and only the first ten stay.
  QTest::keyClicks(f.nome, "abcdefghijkl");
  EXPECT_EQ(f.nome->text(), "abcdefghij") << "typing stops at the column's length";
  QApplication::processEvents();
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "a keystroke at the limit is refused without a message";

  // One character that takes two UTF-16 units. Ten of them make a QString of size 20, yet they
  // fill a column of 10 exactly, so a limit based on QString::size would refuse a valid paste.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  struct Caso {
    const char* oque;
    QString antes;
    bool sobreSelecao;
    QString colado;
    QString depois;
    bool avisa;
  };
  // The limit applies to the text as it would be after the paste. "Ana" plus 8 characters gives 11
  // and is refused whole; plus the 6 of " Maria" it gives 9 and fits. Over a full selection the 10
  // old characters leave first, so 10 new ones fit.
  const Caso casos[] = {
      {"a longer paste is refused whole", "Ana", false, QString(5000, 'x'), "Ana", true},
      {"one character too many", "Ana", false, "12345678", "Ana", true},
      {"a paste that fits", "Ana", false, " Maria", "Ana Maria", false},
      {"a paste over a selection that fits", QString(10, 'a'), true, QString(10, 'c'), QString(10, 'c'), false},
      {"characters, not UTF-16 units", "", false, emoji.repeated(10), emoji.repeated(10), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    // Empties the recorded messages so that each case is compared with its own warning only, not
    // with those of earlier cases.
    programa.alerta.Limpar();
    f.nome->setText(c.antes);
    if (c.sobreSelecao) f.nome->selectAll();
    else f.nome->end(false);
    QApplication::clipboard()->setText(c.colado);
    QTest::keyClick(f.nome, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(f.nome->text(), c.depois);
    EXPECT_EQ(programa.alerta.Mensagens(), c.avisa ? std::vector<std::string>{aviso} : std::vector<std::string>{});
  }

  // A text set other than by the user still never reaches the field cut.
  programa.alerta.Limpar();
  f.nome->setText("Bia");
  ASSERT_TRUE(f.nome->GravarNoCampo());
  // Eleven characters set by code stay in the edit, as the paste check does not apply to them. The
  // column limit is enforced when the field is written: GravarNoCampo returns false, warns, and
  // leaves "Bia" in the dataset.
  f.nome->setText(QString(11, 'z'));
  QApplication::processEvents();
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "a text set by the program is no paste";
  EXPECT_FALSE(f.nome->GravarNoCampo());
  EXPECT_EQ(f.dados.FieldByName("nome").AsString(), "Bia");
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{aviso});
  f.nome->setText("Bia");  // else leaving the field tells it again

  // An unbounded column takes a paste beyond the edit's usual 32767 whole.
  f.obs->setFocus();
  QApplication::clipboard()->setText(QString(40000, 'o'));
  QTest::keyClick(f.obs, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.obs->text().size(), 40000);

  // The memo: typing stops, a longer paste is refused whole.
  programa.alerta.Limpar();
  f.nota->setFocus();
  QTest::keyClicks(f.nota, "linha um");
  QTest::keyClick(f.nota, Qt::Key_Return);
  QTest::keyClicks(f.nota, "dois tres");
  // The line break counts as a character: 8 for "linha um", 1 for the break, and 3 of the next
  // word make 12.
  EXPECT_EQ(f.nota->toPlainText(), "linha um\ndoi");
  QApplication::clipboard()->setText("mais");
  f.nota->selectAll();
  QTest::keyClick(f.nota, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.nota->toPlainText(), "mais");
  // This text has 21 characters, so it exceeds the limit of 12 even without the "mais" already in
  // the memo. Nothing of it may be inserted.
  QApplication::clipboard()->setText("um texto longo demais");
  QTest::keyClick(f.nota, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(f.nota->toPlainText(), "mais");
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Nota: no máximo 12 caracteres"});
  Foto(f.janela, "limites");
}

// Five rows shared by the grid tests, with codes 1 to 5 and visivel true for 1, 3 and 5. The grid
// is declared last and so is destroyed before its source and dataset.
struct GradeMemoria {
  ds::MemDataSet dados;
  TDataSource fonte;
  TDBGridC grade;
  GradeMemoria() {
    dados.AddColumn("codigo", db::FieldType::Integer);
    dados.AddColumn("nome", db::FieldType::String);
    dados.AddColumn("visivel", db::FieldType::Boolean);
    const char* nomes[] = {"Carla", "Ana", "Edu", "Bia", "Davi"};
    for (int i = 0; i < 5; ++i)
      dados.AddRow({db::Value(std::int32_t{i + 1}), db::Value(nomes[i]), db::Value(i % 2 == 0)});
    dados.Open();
    // Only nome gets a label of its own; codigo and visivel stay titled with their field names.
    // The column editor test depends on that difference.
    dados.DeclareField("nome", ds::FieldDeclaration().Label("Nome"));
    fonte.SetDataSet(&dados);
    grade.SetDataSource(&fonte);
    // Builds the grid columns from the fields in the order they were added. The tests address them
    // by number: 0 is codigo, 1 is nome and 2 is visivel.
    grade.Modelo().ColunasDosCampos();
    grade.ordenaPorTitulo = true;
    grade.resize(420, 200);
    grade.show();
  }
};

TEST_F(Kit, GridShadesOddRowsAndFollowsTheCursor) {
  GradeMemoria g;
  auto& m = g.grade.Modelo();
  EXPECT_EQ(m.rowCount(), 5);
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(m.data(m.index(r, 1), Qt::BackgroundRole).value<QColor>(),
              r % 2 == 0 ? QColor(233, 233, 233) : QColor(Qt::white))
        << r;
  g.grade.setFocus();
  // Two steps down from the first row reach row index 2, which the dataset reports as record 3:
  // RecNo counts from 1, the grid's rows from 0. For the same reason Last ends on row 4.
  QTest::keyClick(&g.grade, Qt::Key_Down);
  QTest::keyClick(&g.grade, Qt::Key_Down);
  EXPECT_EQ(g.dados.RecNo(), 3) << "arrows move the dataset";
  g.dados.Last();
  EXPECT_EQ(g.grade.currentIndex().row(), 4) << "the dataset moves the grid";
  Foto(g.grade, "grade");
}

// A form that holds its dataset as a member, as the program's windows do: the
// member is destroyed before the child controls bound to it.
struct JanelaComDados : QWidget {
  // Held in an optional so that a test can destroy the dataset at a moment of its choosing while
  // the window is still alive.
  std::optional<ds::MemDataSet> dados{std::in_place};
  // A child of the window, so it is deleted in the QWidget destructor. That runs after the members
  // of this struct are gone, including the dataset.
  TDataSource* fonte = new TDataSource(this);
  TDBGridC* grade = new TDBGridC;
  TDBEditC* nome = new TDBEditC;
  JanelaComDados() {
    dados->AddColumn("codigo", db::FieldType::Integer);
    dados->AddColumn("nome", db::FieldType::String, 20);
    for (int i = 1; i <= 3; ++i) dados->AddRow({db::Value(std::int32_t{i}), db::Value("Nome " + std::to_string(i))});
    dados->Open();
    auto* l = new QVBoxLayout(this);
    l->addWidget(grade);
    l->addWidget(nome);
    fonte->SetDataSet(&*dados);
    grade->SetDataSource(fonte);
    grade->Modelo().ColunasDosCampos();
    nome->setProperty("dataField", "nome");
    nome->SetDataSource(fonte);
    resize(320, 220);
    show();
  }
};

TEST_F(Kit, AWindowWhoseDatasetGoesFirstShowsNothingAndCloses) {
  auto janela = std::make_unique<JanelaComDados>();
  ASSERT_EQ(janela->grade->Modelo().rowCount(), 3);
  EXPECT_EQ(janela->nome->text(), "Nome 1");
  int trocas = 0;
  QObject::connect(janela->fonte, &TDataSource::dataSetDestruido, [&trocas] { ++trocas; });
  // Runs the dataset's destructor under a living source, grid and edit. The source must announce
  // it once and drop its pointer, so that whatever is read through it afterwards gives null or
  // empty instead of touching freed memory.
  janela->dados.reset();
  EXPECT_EQ(trocas, 1);
  EXPECT_EQ(janela->fonte->DataSet(), nullptr);
  EXPECT_EQ(janela->fonte->Campo("nome"), nullptr);
  EXPECT_EQ(janela->grade->Modelo().rowCount(), 0) << "the grid lets go of the rows";
  EXPECT_EQ(janela->nome->text(), "") << "and the edit of the value";
  EXPECT_FALSE(janela->fonte->Editar());
  janela->nome->setFocus();
  QTest::keyClicks(janela->nome, "x");  // typing with no dataset reaches nothing
  Foto(*janela, "dados-destruidos");
  // Closing the window after its dataset is already gone must pass without incident as well.
  janela.reset();

  // The same order at the end of a window's life: its member goes, then its controls.
  trocas = 0;
  janela = std::make_unique<JanelaComDados>();
  QObject::connect(janela->fonte, &TDataSource::dataSetDestruido, [&trocas] { ++trocas; });
  // Destroyed explicitly because the count has to be read afterwards, and because the connected
  // lambda refers to the local trocas, which would be gone before a window left to the end of the
  // scope.
  janela.reset();
  EXPECT_EQ(trocas, 1) << "the data source heard the dataset go before it went itself";
}

TEST_F(Kit, TitleClicksAlternateAscendingAndDescending) {
  GradeMemoria g;
  // The down arrow stands for ascending order and the up arrow for descending, as the Sort checks
  // below show.
  const QString desce = QStringLiteral("Nome \u2193"), sobe = QStringLiteral("Nome \u2191");
  int depois = 0;
  QObject::connect(&g.grade, &TDBGridC::_04DepoisdeOrdenarLista, [&](int) { ++depois; });
  // The first click on a title sorts ascending, so "Ana" moves from the second record to row 0.
  // Each further click on the same title flips the direction.
  g.grade.OrdenarPorTitulo(1);
  EXPECT_EQ(g.dados.Sort(), "nome ASC");
  EXPECT_EQ(g.grade.Colunas()[1].titulo, desce);
  EXPECT_EQ(g.grade.Modelo().data(g.grade.Modelo().index(0, 1), Qt::DisplayRole).toString(), "Ana");
  g.grade.OrdenarPorTitulo(1);
  EXPECT_EQ(g.dados.Sort(), "nome DESC");
  EXPECT_EQ(g.grade.Colunas()[1].titulo, sobe);
  g.grade.OrdenarPorTitulo(1);
  EXPECT_EQ(g.grade.Colunas()[1].titulo, desce);
  // Sorting by another column has to give the old one its plain title back and take its bold off.
  // Otherwise two columns would look sorted at once.
  g.grade.OrdenarPorTitulo(0);
  EXPECT_EQ(g.grade.Colunas()[1].titulo, "Nome") << "another title clears the arrow";
  EXPECT_FALSE(g.grade.Colunas()[1].negrito);
  // The signal comes once for each of the four calls, whichever column or direction was sorted.
  EXPECT_EQ(depois, 4);
  Foto(g.grade, "grade-ordenada");
}

TEST_F(Kit, MarkerCellsShowTheirPicture) {
  GradeMemoria g;
  QPixmap sim(12, 12), nao(12, 12);
  sim.fill(Qt::darkGreen);
  nao.fill(Qt::red);
  g.grade.usaCampoMarcador = true;
  g.grade.campoMarcador = "visivel";
  g.grade.SetImgTrue(sim);
  g.grade.SetImgFalse(nao);
  // Drops the current cell and the selection so that no highlight colours the pixels sampled
  // below.
  g.grade.setCurrentIndex(QModelIndex());
  g.grade.clearSelection();
  QApplication::processEvents();
  const QImage img = g.grade.viewport()->grab().toImage();
  // Rows 1 and 2 are enough for both pictures: code 2 has visivel false and shows red, code 3 has
  // it true and shows green. The pictures are filled with a single colour, so the pixel at the
  // cell's centre identifies them.
  for (int r = 1; r < 3; ++r) {
    const QRect celula = g.grade.visualRect(g.grade.Modelo().index(r, 2));
    const QColor centro = img.pixelColor(celula.center());
    EXPECT_EQ(centro, r % 2 == 0 ? QColor(Qt::darkGreen) : QColor(Qt::red)) << r;
  }
  Foto(g.grade, "grade-marcadores");
}

TEST_F(Kit, MarkerColumnsToggleOnlyByTheirExactName) {
  for (const char* nome : {"visivel", "Visivel"}) {
    GradeMemoria g;
    g.grade.usaCampoMarcador = true;
    // The marker name is compared with its case. "Visivel" does not match the field visivel, so
    // toggling column 2 must leave the value as it was.
    g.grade.campoMarcador = nome;
    g.dados.First();
    const bool antes = g.dados.FieldByName("visivel").AsBoolean();
    g.grade.AlternarMarcador(2);
    EXPECT_EQ(g.dados.FieldByName("visivel").AsBoolean(), std::string(nome) == "visivel" ? !antes : antes) << nome;
  }
}

TEST_F(Kit, ColumnEditorHidesTitledColumnsAndRestores) {
  GradeMemoria g;
  TFEditarLista editor;
  editor.Preencher(g.grade);
  ASSERT_EQ(editor.ui().CheckListBox1->count(), 1) << "only titled columns are offered";
  // Entry 0 of the editor is column 1 of the grid, since only titled columns are listed. The two
  // numberings must not be mixed up.
  editor.ui().CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  editor.ui().EdtFonte->setText("12");
  editor.ui().CBNegrito->setChecked(true);
  Foto(editor, "editar-lista");
  editor.Aplicar(g.grade);
  EXPECT_TRUE(g.grade.isColumnHidden(1));
  EXPECT_EQ(g.grade.font().pointSize(), 12);
  EXPECT_TRUE(g.grade.font().bold());
  // Restoring takes precedence over what the editor still shows: column 1 is unchecked and the
  // size reads 12, yet the column comes back and the font returns to 8 points.
  editor.Restaurar = true;
  editor.Aplicar(g.grade);
  EXPECT_FALSE(g.grade.isColumnHidden(1));
  EXPECT_TRUE(g.grade.isColumnHidden(0)) << "a column titled with its field name is hidden";
  EXPECT_EQ(g.grade.font().pointSize(), 8);
  editor.Restaurar = false;
  editor.ui().EdtFonte->clear();
  // With restoring off the size text is used again, and an empty one raises an exception instead
  // of falling back to some size.
  EXPECT_THROW(editor.Aplicar(g.grade), std::invalid_argument);
}

TEST_F(Kit, ColumnLayoutJsonRoundTripsAndRejectsHostileText) {
  std::vector<TColunaGrid> c{{"nome", "Nome", 120, true, false}, {"codigo", "Código", 60, false, true}};
  const auto lido = TColunaGrid::DeJson(TColunaGrid::ParaJson(c));
  ASSERT_TRUE(lido);
  ASSERT_EQ(lido->size(), 2u);
  EXPECT_EQ((*lido)[1].titulo, "Código");
  EXPECT_FALSE((*lido)[1].visivel);
  // In turn: nothing at all, text that is not JSON, an array where an object is expected, a column
  // with only a title, 2097152 opening brackets that never close, and 100000 balanced nested
  // arrays. Each must yield an empty result, so the caller can tell a bad layout from a good one.
  const QByteArray ruins[] = {"", "not json", "[1,2]", "{\"colunas\":[{\"titulo\":\"x\"}]}",
                              QByteArray(2 << 20, '['), QByteArray(100000, '[') + QByteArray(100000, ']')};
  for (const auto& r : ruins) EXPECT_FALSE(TColunaGrid::DeJson(r)) << r.left(30).toStdString();
}

}  // namespace

namespace {

TEST_F(Kit, CertificateWindowListsTheStoreAndAnswersThroughTheHook) {
  namespace pc = platform::crypto;
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "kit-certificados";
  // Clears what an earlier run left behind; otherwise the copies below would fail on existing
  // files and the entry count could be wrong.
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  for (const char* f : {"cliente.pfx", "semchave.pfx"})
    std::filesystem::copy_file(fxtest::PkiFile(f), pasta / f);
  const auto loja = pc::CertStore::OpenFolder(pasta, {pc::SecretText("1234")});
  ASSERT_EQ(loja.Entries().size(), 2u);
  std::vector<const pc::StoreEntry*> entradas;
  // Collects pointers to the store's entries, not copies, so loja has to outlive both this list
  // and the windows built from it.
  for (const auto& e : loja.Entries()) entradas.push_back(&e);
  {
    TFSelecionaCertificado janela("Selecione um Certificado", "Selecione o Certificado que deseja utilizar:", entradas);
    janela.show();
    auto* t = janela.ui().tbCertificados;
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->columnCount(), 7);
    QStringList chaves;
    for (int r = 0; r < 2; ++r) {
      // Row r of the table must stand for entradas[r]. The chooser returns a position in that
      // list, so a reordered table would hand back the wrong certificate.
      EXPECT_EQ(t->item(r, 2)->text().toStdString(), entradas[static_cast<std::size_t>(r)]->content.certificate.SerialHex());
      chaves << t->item(r, 5)->text();
    }
    // Sorted so that the check does not depend on the order in which the store lists the two
    // files.
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList{"Não", "Sim"})) << "whether each has its private key";
    Foto(janela, "seleciona-certificado");
  }
  // Registers the window as the chooser of the crypto layer, which can then ask for a certificate
  // through a function without knowing the kit.
  TFSelecionaCertificado::Instalar();
  const auto& escolher = pc::GetCertificateChooser();
  ASSERT_TRUE(escolher);
  NaJanelaModal([](QWidget& w) {
    auto& j = static_cast<TFSelecionaCertificado&>(w);
    j.ui().tbCertificados->selectRow(1);
    j.ui().BtnConfirmar->click();
  });
  // Selecting the second row yields 1, the position in entradas counted from 0. Cancelling yields
  // nullopt, which keeps "none" apart from position 0.
  EXPECT_EQ(escolher("T", "P", entradas), std::optional<std::size_t>(1));
  NaJanelaModal([](QWidget& w) { static_cast<TFSelecionaCertificado&>(w).ui().BtnCancelar->click(); });
  EXPECT_EQ(escolher("T", "P", entradas), std::nullopt) << "cancelled: nothing chosen";
  // The chooser is global to the process, so it is removed here; a later test would otherwise open
  // a real window and wait for an answer.
  pc::SetCertificateChooser({});
}

TEST_F(Kit, CertificateWindowShowsTokenCertificatesAsA3) {
  namespace pc = platform::crypto;
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "kit-certificados-a3";
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  std::filesystem::copy_file(fxtest::PkiFile("cliente.pfx"), pasta / "cliente.pfx");
  const auto loja = pc::CertStore::OpenFolder(pasta, {pc::SecretText("1234")});
  ASSERT_EQ(loja.Entries().size(), 1u);
  // A token's certificate as the store lists it: no key in memory, the token named.
  pc::StoreEntry doToken;
  doToken.file = "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so";
  // Only the certificate is copied and no private key, so the window has to draw the key and type
  // columns from onToken and token.
  doToken.content.certificate = loja.Entries()[0].content.certificate;
  doToken.onToken = true;
  doToken.token = "TOKEN DA EMPRESA";
  const std::vector<const pc::StoreEntry*> entradas{&loja.Entries()[0], &doToken};
  TFSelecionaCertificado janela("Selecione um Certificado", "Selecione o Certificado que deseja utilizar:", entradas);
  janela.show();
  auto* t = janela.ui().tbCertificados;
  ASSERT_EQ(t->rowCount(), 2);
  EXPECT_EQ(t->horizontalHeaderItem(6)->text(), "Tipo");
  EXPECT_EQ(t->item(0, 5)->text(), "Sim");
  EXPECT_EQ(t->item(0, 6)->text(), "A1");
  // For a token entry the key column names the token in place of "Sim" or "Não", and the type
  // changes from A1 to A3.
  EXPECT_EQ(t->item(1, 5)->text(), "No token TOKEN DA EMPRESA");
  EXPECT_EQ(t->item(1, 6)->text(), "A3");
  Foto(janela, "seleciona-certificado-a3");
}

TEST_F(Kit, CertificatePasswordIsAskedOncePerRun) {
  // The password is kept in state shared by the whole process. Forgetting it first makes sure the
  // prompt appears here, whatever ran before.
  TFSelecionaCertificado::EsquecerSenha();
  NaJanelaModal([](QWidget& w) {
    auto& p = static_cast<TFObterCampo&>(w);
    EXPECT_EQ(p.ui().Edit1->echoMode(), QLineEdit::Password);
    p.ui().Edit1->setText("1234");
    p.ui().btnConfirmar->click();
  });
  const auto primeira = TFSelecionaCertificado::SenhaDaSessao();
  ASSERT_TRUE(primeira);
  EXPECT_EQ(primeira->Reveal(), "1234");
  // No answer is queued for this call. If the password were not remembered, a prompt would open
  // and block the test.
  const auto segunda = TFSelecionaCertificado::SenhaDaSessao();  // no window this time
  ASSERT_TRUE(segunda);
  EXPECT_EQ(segunda->Reveal(), "1234");
  // Leaves nothing remembered for the tests that run after this one.
  TFSelecionaCertificado::EsquecerSenha();
}

TEST_F(Kit, ExceptionsNeverCrossTheEventLoop) {
  testsupport::ProgramaTemporario programa("kitnotify");
  // The application object of the tests is a plain QApplication; the handler is what notify runs.
  TAplicacao::TratarExcecao("falha no clique");
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"falha no clique"});
  // The failure has to reach both the user and the log, as an alert alone would leave no trace
  // once it is closed.
  EXPECT_NE(programa.LerLog().find("Erro        : falha no clique"), std::string::npos);
  // Takes the log's folder away to make writing fail. The handler is the last stop for an
  // exception, so a failing log must not raise a new one out of it.
  std::filesystem::remove_all(programa.pasta());  // the log cannot be written now
  EXPECT_NO_THROW(TAplicacao::TratarExcecao("sem log"));
}

}  // namespace
