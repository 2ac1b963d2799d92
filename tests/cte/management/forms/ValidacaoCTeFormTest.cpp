// The check dialog offscreen in its three states (each saved as a PNG), and
// what its two buttons do.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "FerramentasPdf.h"
#include "ShellTestSupport.h"
#include "cte/management/forms/TFValidacaoCTe.h"

using cte::gestao::TFValidacaoCTe;

namespace {

// Feeds lists of errors and warnings straight to the check dialog, with no CT-e or database behind
// it, and reads the outcome from its widgets, found by object name. CarregarResultado decides the
// icon, colour, status and button text; the two buttons then decide `result()` and whether the
// dialog stays open. Questions the dialog asks go to the alert of `programa`, which records them
// and gives the answer the test has set.
class ValidacaoCTeForm : public ::testing::Test {
 protected:
  void SetUp() override { fxtest::AppQt(); }

  template <class T>
  static T* W(TFValidacaoCTe& f, const char* nome) {
    // The search matches both the type and the object name. EXPECT is used because ASSERT cannot
    // appear in a function that returns a value.
    T* w = f.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  static QString Texto(TFValidacaoCTe& f, const char* nome) { return W<QLabel>(f, nome)->text(); }
  static QColor Cor(TFValidacaoCTe& f, const char* nome) {
    // The colour is read from the label's own palette, in the role a label draws its text with.
    return W<QLabel>(f, nome)->palette().color(QPalette::WindowText);
  }

  // Shows the dialog as the user would see it and saves its picture.
  static void Foto(TFValidacaoCTe& f, const std::string& nome) {
    // Shown and its events processed before the grab, so the layout is settled in the picture.
    // Callers also rely on this: child widgets count as visible only once the dialog is shown.
    f.show();
    QApplication::processEvents();
    const auto pasta = std::filesystem::path(FX_TEST_TMP) / "cte-validacao";
    std::filesystem::create_directories(pasta);
    ASSERT_TRUE(f.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
  }

  // Built anew for each test, so no message carries over from one test to another.
  testsupport::ProgramaTemporario programa{"validacao-form"};
};

TEST_F(ValidacaoCTeForm, TresEstados) {
  struct Caso {
    std::string nome;
    std::vector<std::string> erros, avisos;
    QString icone, status, botao;
    QColor cor;
  };
  // Errors outrank warnings: the first case also has a warning, yet its status counts just the 3
  // errors. Its third error spans several lines on purpose, for the row height check at the end.
  const std::vector<Caso> casos = {
      {"erros",
       {"Número do CT-e inválido.", "CFOP não definido.",
        "Valores inconsistentes: \r\n- Valor total da prestação (vTPrest) deve ser maior que zero.\r\n- Soma dos "
        "componentes (90,00) difere do valor total da prestação (0,00).\r\n"},
       {"Seguro da carga sem apólice informada."},
       QStringLiteral("✕"), QStringLiteral("3 erro(s) bloqueando a transmissão"),
       QStringLiteral("Transmitir mesmo com erros"), QColor(207, 59, 59)},
      {"avisos", {}, {"Seguro da carga sem apólice informada.", "Observação maior que o DACTE imprime."},
       QStringLiteral("⚠"), QStringLiteral("OK com 2 aviso(s) - revise antes de transmitir"),
       QStringLiteral("Transmitir mesmo assim"), QColor(224, 129, 30)},
      {"ok", {}, {}, QStringLiteral("✓"), QStringLiteral("Tudo OK - CT-e pronto para transmissão"),
       QStringLiteral("Transmitir"), QColor(54, 128, 56)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TFValidacaoCTe f;
    // Filled twice: the second result replaces the first.
    f.CarregarResultado({"antigo"}, {"antigo"});
    f.CarregarResultado(c.erros, c.avisos);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Validação do CT-e"));
    EXPECT_EQ(f.size(), QSize(760, 520));
    EXPECT_EQ(Texto(f, "lblIcone"), c.icone);
    EXPECT_EQ(Texto(f, "lblStatus"), c.status);
    EXPECT_EQ(Cor(f, "lblIcone"), c.cor);
    EXPECT_EQ(Cor(f, "lblStatus"), c.cor);
    auto* transmitir = W<QPushButton>(f, "btnTransmitir");
    EXPECT_EQ(transmitir->text(), c.botao);
    EXPECT_TRUE(transmitir->isEnabled());
    EXPECT_TRUE(transmitir->isDefault());
    // The button has a tooltip exactly when there are errors.
    EXPECT_EQ(transmitir->toolTip().isEmpty(), c.erros.empty());
    EXPECT_EQ(W<QListWidget>(f, "lbErros")->count(), static_cast<int>(c.erros.size()));
    EXPECT_EQ(W<QListWidget>(f, "lbAvisos")->count(), static_cast<int>(c.avisos.size()));
    // Must come before the visibility checks below, since it is what shows the dialog.
    Foto(f, c.nome);
    EXPECT_EQ(W<QWidget>(f, "pnlErrosBox")->isVisible(), !c.erros.empty());
    EXPECT_EQ(W<QWidget>(f, "pnlAvisosBox")->isVisible(), !c.avisos.empty());
    // A line never comes out shorter than its 36 px, and a long one grows.
    auto* lista = W<QListWidget>(f, c.erros.empty() ? "lbAvisos" : "lbErros");
    for (int i = 0; i < lista->count(); ++i)
      EXPECT_GE(lista->visualItemRect(lista->item(i)).height(), 36) << i;
    if (!c.erros.empty()) {
      // Row 2 is the error with line breaks, row 0 a short sentence.
      EXPECT_GT(lista->visualItemRect(lista->item(2)).height(), lista->visualItemRect(lista->item(0)).height());
    }
  }
}

TEST_F(ValidacaoCTeForm, TransmitirComErrosPerguntaAntes) {
  for (const bool sim : {false, true}) {
    SCOPED_TRACE(sim ? "sim" : "não");
    TFValidacaoCTe f;
    f.CarregarResultado({"CFOP não definido.", "Número do CT-e inválido."}, {});
    f.show();
    // Both passes share the alert; without clearing, the second would find two messages.
    programa.alerta.Limpar();
    programa.alerta.Responder(sim);
    W<QPushButton>(f, "btnTransmitir")->click();
    ASSERT_EQ(programa.alerta.Mensagens().size(), 1u);
    EXPECT_EQ(programa.alerta.Mensagens()[0],
              "Existem 2 erro(s) detectados. A SEFAZ provavelmente vai REJEITAR a transmissão.\r\n\r\nTem certeza que "
              "deseja tentar transmitir mesmo assim?");
    // Visibility is what tells a No apart: a dialog never closed already reports Rejected as its
    // result.
    EXPECT_EQ(f.isVisible(), !sim) << "No keeps the dialog open";
    EXPECT_EQ(f.result(), sim ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST_F(ValidacaoCTeForm, SemErrosTransmiteSemPerguntarECorrigirCancela) {
  // With no errors the dialog must accept without a question, whether the warnings are empty or
  // not.
  for (const auto& avisos : {std::vector<std::string>{}, std::vector<std::string>{"revise"}}) {
    TFValidacaoCTe f;
    f.CarregarResultado({}, avisos);
    f.show();
    W<QPushButton>(f, "btnTransmitir")->click();
    // Never cleared in this test, so it covers the earlier passes as well.
    EXPECT_TRUE(programa.alerta.Mensagens().empty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
  }
  TFValidacaoCTe f;
  f.CarregarResultado({"CFOP não definido."}, {});
  f.show();
  // Cancelling asks nothing even with an error loaded. As Rejected is also the initial result, the
  // closed window is the proof that the click worked.
  W<QPushButton>(f, "btnCancelar")->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

}  // namespace
