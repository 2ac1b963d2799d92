// The office at the keyboard, on the kit's own controls under the offscreen
// platform: combo type-ahead with spaces and accents, the field a window opens
// on, a selected coloured row, money edits, Qt's own dialogs in Portuguese and
// windows shrunk to the screen. Pictures go to test-tmp/kit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "../AplicacaoQt.h"
#include "JanelaKitTeste.h"
#include "../shell/ShellTestSupport.h"
#include "app/kit/TAjusteTela.h"
#include "app/kit/TAplicacao.h"
#include "app/kit/TAreaRolagem.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TDelegadoCorLinha.h"
#include "app/kit/TDigitacaoCombo.h"
#include "app/kit/TFAlerta.h"
#include "app/kit/TModeloDataSet.h"
#include "app/kit/TPrimeiroCampo.h"
#include "platform/dataset/MemDataSet.h"
#include "ui_TFAlerta.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using namespace app::kit;

namespace {

using kitteste::Foto;
using kitteste::Mostrar;

// Key presses of the text; a character beyond ASCII as a key event carrying it.
void Teclar(QWidget& w, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 128) QTest::keyClick(&w, c.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, &w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

class TecladoTela : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::AplicacaoQt();
    // No pause of a busy machine between two keys starts the type-ahead over.
    intervalo_ = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(600000);
  }
  void TearDown() override { QApplication::setKeyboardInputInterval(intervalo_); }
  int intervalo_ = 0;
};

// A form's city lookup bound to its field, with names that begin alike.
struct ComboCidades {
  ds::MemDataSet dados, cidades;
  TDataSource fonte, fonteCidades;
  QWidget janela;
  TDBLookupComboBoxC* combo = new TDBLookupComboBoxC;
  int ativacoes = 0;
  ComboCidades() {
    dados.AddColumn("codcidade", db::FieldType::Integer);
    dados.AddRow({db::Value()});
    dados.Open();
    cidades.AddColumn("codcidade", db::FieldType::Integer);
    cidades.AddColumn("nomecidade", db::FieldType::String);
    const char* nomes[] = {"Salvador - BA", "Santos - SP", "São Paulo - SP", "São Paulo das Missões - RS",
                           "São Paulo do Potengi - RN", "Sobradinho - BA", "Sobral - CE"};
    for (int i = 0; i < 7; ++i) cidades.AddRow({db::Value(std::int32_t{i + 1}), db::Value(nomes[i])});
    cidades.Open();
    fonte.SetDataSet(&dados);
    fonteCidades.SetDataSet(&cidades);
    combo->setProperty("dataField", "codcidade");
    combo->SetLista(&fonteCidades, "codcidade", "nomecidade");
    combo->SetDataSource(&fonte);
    QObject::connect(combo, &QComboBox::activated, [this] { ++ativacoes; });
    (new QVBoxLayout(&janela))->addWidget(combo);
    janela.resize(360, 80);
    Mostrar(janela);
    combo->setFocus();
  }
};

TEST_F(TecladoTela, TypeAheadInACityComboMatchesSpacesAndAccents) {
  struct Caso {
    const char* digitado;
    const char* escolhido;
  };
  const Caso casos[] = {
      {"São Paulo", "São Paulo - SP"},
      {"Sao Paulo", "São Paulo - SP"},
      {"SAO PAULO DO", "São Paulo do Potengi - RN"},
      {"são paulo d", "São Paulo das Missões - RS"},
      {"So", "Sobradinho - BA"},
      {"Sobrl", "Sobradinho - BA"},  // a key that matches nothing is dropped
      {" Santos", "Santos - SP"},    // a leading space is no search
      {"Xique", ""},                 // nothing begins so: nothing chosen
  };
  for (const auto& c : casos) {
    ComboCidades f;
    Teclar(*f.combo, QString::fromUtf8(c.digitado));
    EXPECT_EQ(f.combo->currentText().toStdString(), c.escolhido) << c.digitado;
    EXPECT_FALSE(f.combo->view()->isVisible()) << c.digitado << ": typing opens no list";
    // The choice reached the form's field as a click on the item does.
    const QVariant chave = f.combo->KeyValue();
    EXPECT_EQ(f.dados.FieldByName("codcidade").AsString(), chave.isValid() ? chave.toString().toStdString() : "")
        << c.digitado;
    if (std::string(c.digitado) == "São Paulo") Foto(f.janela, "combo-digitado");
  }
}

TEST_F(TecladoTela, TypeAheadTakesBackspaceAndStartsOverAfterAPause) {
  ComboCidades f;
  Teclar(*f.combo, QString::fromUtf8("São Paulo d"));
  EXPECT_EQ(f.combo->currentText().toStdString(), "São Paulo das Missões - RS");
  QTest::keyClick(f.combo, Qt::Key_Backspace);
  QTest::keyClick(f.combo, Qt::Key_Backspace);
  EXPECT_EQ(f.combo->currentText().toStdString(), "São Paulo - SP");
  // A pause longer than the type-ahead's: the next key is a new search.
  QApplication::setKeyboardInputInterval(20);
  QTest::qWait(200);
  Teclar(*f.combo, "Sob");
  EXPECT_EQ(f.combo->currentText().toStdString(), "Sobradinho - BA");
}

TEST_F(TecladoTela, ComboListOpensOnlyOnAltDownOrF4) {
  struct Caso {
    const char* tecla;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool abre;
  };
  const Caso casos[] = {{"espaço", Qt::Key_Space, Qt::NoModifier, false},
                        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true},
                        {"F4", Qt::Key_F4, Qt::NoModifier, true}};
  for (const auto& c : casos) {
    ComboCidades f;
    QTest::keyClick(f.combo, c.key, c.mods);
    QApplication::processEvents();
    EXPECT_EQ(f.combo->view()->isVisible(), c.abre) << c.tecla;
    f.combo->hidePopup();
  }
  // The same in a combo of fixed texts.
  ds::MemDataSet dados;
  dados.AddColumn("tipo", db::FieldType::String, 20);
  dados.AddRow({db::Value()});
  dados.Open();
  TDataSource fonte;
  fonte.SetDataSet(&dados);
  QWidget janela;
  auto* combo = new TDBComboBoxC(&janela);
  combo->addItems({"A Pagar", "Pago", "Outros"});
  combo->setProperty("dataField", "tipo");
  combo->SetDataSource(&fonte);
  Mostrar(janela);
  combo->setFocus();
  Teclar(*combo, "pa");
  EXPECT_EQ(combo->currentText().toStdString(), "Pago");
  EXPECT_FALSE(combo->view()->isVisible());
  EXPECT_EQ(dados.FieldByName("tipo").AsString(), "Pago");
}

// A window as the edit windows are built: the buttons first in the focus
// chain, the fields after them, some not to be typed into.
TEST_F(TecladoTela, AWindowOpensOnItsFirstFieldNeverOnAButton) {
  struct Caso {
    const char* nome;
    bool comboPrimeiro;  // the first typable field is a combo
    const char* esperado;
  };
  for (const Caso& c : {Caso{"edit", false, "edNome"}, Caso{"combo", true, "cbTipo"}}) {
    QDialog janela;
    auto* l = new QVBoxLayout(&janela);
    auto* confirmar = new QPushButton("Confirmar");
    l->addWidget(confirmar);
    auto* desabilitado = new QLineEdit;
    desabilitado->setEnabled(false);
    auto* somenteLeitura = new QLineEdit;
    somenteLeitura->setReadOnly(true);
    auto* oculto = new QLineEdit;
    oculto->setVisible(false);
    auto* rotulo = new QLabel("Nome");
    auto* combo = new QComboBox;
    combo->setObjectName("cbTipo");
    auto* nome = new QLineEdit;
    nome->setObjectName("edNome");
    for (QWidget* w : std::initializer_list<QWidget*>{desabilitado, somenteLeitura, oculto, rotulo}) l->addWidget(w);
    if (c.comboPrimeiro) l->addWidget(combo);
    l->addWidget(nome);
    if (!c.comboPrimeiro) l->addWidget(combo);
    janela.show();
    EXPECT_TRUE(TPrimeiroCampo::Focar(janela)) << c.nome;
    QApplication::setActiveWindow(&janela);
    (void)QTest::qWaitForWindowActive(&janela);
    ASSERT_NE(QApplication::focusWidget(), nullptr) << c.nome;
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.esperado) << c.nome;
  }
  // Buttons and labels only: no field, nothing focused by it.
  QDialog vazia;
  auto* l = new QVBoxLayout(&vazia);
  l->addWidget(new QPushButton("Sair"));
  EXPECT_EQ(TPrimeiroCampo::Encontrar(vazia), nullptr);
}

// The status colour of a row on a grid: its text when the row is not
// selected; a selected row keeps the selection's white on blue and shows the
// colour as a bar at its left edge.
TEST_F(TecladoTela, ASelectedColouredRowKeepsTheSelectionsColours) {
  ds::MemDataSet dados;
  dados.AddColumn("numero", db::FieldType::Integer);
  dados.AddColumn("status", db::FieldType::String, 20);
  dados.AddRow({db::Value(std::int32_t{101}), db::Value("TRANSMITIDA TRANSMITIDA")});
  dados.AddRow({db::Value(std::int32_t{102}), db::Value("TRANSMITIDA TRANSMITIDA")});
  dados.Open();
  TDataSource fonte;
  fonte.SetDataSet(&dados);
  TDBGridC grade;
  grade.SetDataSource(&fonte);
  grade.Modelo().ColunasDosCampos();
  const QColor verde(0, 128, 0);
  grade.setItemDelegate(new TDelegadoCorLinha([&](int) { return std::optional<QColor>(verde); }, &grade));
  grade.resize(420, 120);
  Mostrar(grade);
  dados.First();  // row 1 selected, row 2 not
  QApplication::processEvents();
  Foto(grade, "linha-selecionada-colorida");
  const QImage img = grade.viewport()->grab().toImage();
  // Pixels of a row's cells (the first column's left bar kept apart).
  const auto contar = [&](int linha, const QColor& cor, bool barra) {
    const QRect r = grade.visualRect(grade.model()->index(linha, 0)).united(grade.visualRect(grade.model()->index(linha, 1)));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const bool naBarra = x < r.left() + TDelegadoCorLinha::kLarguraMarca;
        if (naBarra != barra) continue;
        const QColor p = img.pixelColor(x, y);
        if (std::abs(p.red() - cor.red()) + std::abs(p.green() - cor.green()) + std::abs(p.blue() - cor.blue()) < 60) ++n;
      }
    return n;
  };
  const int barra = TDelegadoCorLinha::kLarguraMarca * grade.visualRect(grade.model()->index(0, 0)).height();
  EXPECT_EQ(contar(0, verde, false), 0) << "no green text on the selection's blue";
  EXPECT_GT(contar(0, Qt::white, false), 20) << "the selected row's text is white";
  EXPECT_EQ(contar(0, verde, true), barra) << "the colour shows as the row's mark, whole";
  EXPECT_GT(contar(1, verde, false), 20) << "a row not selected is written in its colour";
  EXPECT_LT(contar(1, verde, true), barra / 4) << "and has no mark";
}

TEST_F(TecladoTela, MoneyEditShowsReaisWithTwoDecimalsOnLeaving) {
  testsupport::ProgramaTemporario programa("kitmoeda");
  ds::MemDataSet dados;
  dados.AddColumn("valor", db::FieldType::Numeric);
  dados.AddColumn("quantidade", db::FieldType::Numeric);
  dados.AddRow({db::Value("1555.5"), db::Value("1555.5")});
  dados.Open();
  dados.DeclareField("valor", ds::FieldDeclaration().Label("Valor").Currency(true));
  TDataSource fonte;
  fonte.SetDataSet(&dados);
  QWidget janela;
  auto* l = new QVBoxLayout(&janela);
  auto* valor = new TDBEditC;
  auto* quantidade = new TDBEditC;
  valor->setProperty("dataField", "valor");
  quantidade->setProperty("dataField", "quantidade");
  l->addWidget(valor);
  l->addWidget(quantidade);
  valor->SetDataSource(&fonte);
  quantidade->SetDataSource(&fonte);
  Mostrar(janela);
  EXPECT_EQ(valor->text().toStdString(), "1.555,50");
  EXPECT_EQ(quantidade->text().toStdString(), "1555,5") << "a field that is no money keeps its text";

  // Shown and left untouched: no change, the row is not put into edit.
  valor->setFocus();
  quantidade->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dados.state(), ds::DataSet::State::Browse);

  struct Caso {
    const char *digitado, *mostrado, *guardado;
  };
  for (const Caso& c : {Caso{"25000,5", "25.000,50", "25000,5"}, Caso{"1.234,56", "1.234,56", "1234,56"},
                        Caso{"0,1", "0,10", "0,1"}, Caso{"-12", "-12,00", "-12"},
                        // The same value typed again changes nothing, and still reads formatted.
                        Caso{"-12", "-12,00", "-12"},
                        // Money keeps the cents it shows, half a cent away from zero.
                        Caso{"1234567,891", "1.234.567,89", "1234567,89"}, Caso{"10,005", "10,01", "10,01"},
                        Caso{"-10,005", "-10,01", "-10,01"}, Caso{"", "", ""}}) {
    valor->setFocus();
    valor->selectAll();
    if (*c.digitado == '\0') QTest::keyClick(valor, Qt::Key_Delete);
    else QTest::keyClicks(valor, c.digitado);
    quantidade->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(valor->text().toStdString(), c.mostrado) << c.digitado;
    EXPECT_EQ(dados.FieldByName("valor").AsString(), c.guardado) << c.digitado;
  }
  Foto(janela, "moeda");
}

// Qt's own dialogs speak the program's language once the program's
// application object has loaded its translations.
TEST_F(TecladoTela, QtsFileDialogSpeaksPortuguese) {
  ASSERT_TRUE(TAplicacao::CarregarTraducoes(*QApplication::instance()))
      << "qt6-translations-l10n (scripts/install-deps) provides qtbase_pt_BR.qm";
  QFileDialog dialogo(nullptr, "Salvar PDF", QString::fromStdString(std::filesystem::path(FX_TEST_TMP).string()));
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.show();
  QApplication::processEvents();
  // What the clerk reads, English before the translations were loaded.
  struct Caso {
    QFileDialog::DialogLabel rotulo;
    const char *portugues, *ingles;
  };
  for (const Caso& c : {Caso{QFileDialog::LookIn, "Procurar em:", "Look in:"},
                        Caso{QFileDialog::FileName, "&Nome do arquivo:", "File &name:"},
                        Caso{QFileDialog::FileType, "Arquivos do tipo:", "Files of type:"},
                        Caso{QFileDialog::Accept, "&Salvar", "&Save"}, Caso{QFileDialog::Reject, "Cancelar", "Cancel"}})
    EXPECT_EQ(dialogo.labelText(c.rotulo).toStdString(), c.portugues) << c.ingles;
  std::vector<std::string> botoes;
  for (auto* b : dialogo.findChildren<QPushButton*>())
    if (b->isVisible()) botoes.push_back(b->text().toStdString());
  EXPECT_EQ(botoes, (std::vector<std::string>{"&Salvar", "Cancelar"}));
  Foto(dialogo, "dialogo-arquivo");
}

// A window taller than the screen is shrunk to its free area, its scroll area
// giving way, and every button stays on the screen.
TEST_F(TecladoTela, AWindowLargerThanTheScreenIsShrunkAndKeepsItsButtons) {
  QDialog janela;
  auto* l = new QVBoxLayout(&janela);
  auto* area = new TAreaRolagem;
  auto* conteudo = new QWidget;
  auto* campos = new QVBoxLayout(conteudo);
  for (int i = 0; i < 60; ++i) campos->addWidget(new QLineEdit(QString("campo %1").arg(i)));
  area->setWidget(conteudo);
  l->addWidget(area);
  auto* confirmar = new QPushButton("Confirmar");
  l->addWidget(confirmar);
  const QRect livre = TAjusteTela::AreaLivre(janela);
  ASSERT_TRUE(livre.isValid());
  EXPECT_GT(janela.sizeHint().height(), livre.height()) << "the content alone is taller than the screen";
  janela.resize(janela.sizeHint());
  TAjusteTela::Ajustar(janela);
  EXPECT_LE(janela.height(), livre.height() - TAjusteTela::kBarraTitulo);
  EXPECT_TRUE(livre.contains(janela.geometry())) << "inside the screen";
  janela.show();
  QApplication::processEvents();
  EXPECT_TRUE(livre.contains(QRect(confirmar->mapToGlobal(QPoint(0, 0)), confirmar->size())));
  EXPECT_TRUE(area->verticalScrollBar()->isVisible()) << "the fields scroll";
}

// A message longer than the screen (a summary listing many documents) scrolls
// inside the alert; "Sim" and "Não" stay on the screen.
TEST_F(TecladoTela, AnAlertTallerThanTheScreenScrollsAndKeepsItsButtons) {
  std::string longo;
  for (int i = 0; i < 120; ++i) longo += "CT-e nº " + std::to_string(i) + ": arquivo XML não encontrado na pasta.\n";
  TFAlerta alerta(longo, app::TTipoAlerta::TASimNao, {}, {});
  alerta.show();
  QApplication::processEvents();
  const QRect livre = QApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(alerta.height(), livre.height() - TAjusteTela::kBarraTitulo);
  for (QWidget* b : {static_cast<QWidget*>(alerta.ui().BtnConfirmar), static_cast<QWidget*>(alerta.ui().BtnCancelar)})
    EXPECT_TRUE(livre.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
  EXPECT_TRUE(alerta.ui().rolagemTexto->verticalScrollBar()->isVisible()) << "the text scrolls, none of it cut";
  Foto(alerta, "alerta-maior-que-a-tela");
}

}  // namespace
