// The correction editor of a correction letter: the fields it offers for the
// CT-e at hand, and the checks of "Confirmar" in their order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "../../../app/AplicacaoQt.h"
#include "ShellTestSupport.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/forms/TFEditarCorrecaoCCe.h"

namespace {

using cte::gestao::TCTE;
using cte::gestao::telas::TFEditarCorrecaoCCe;

// Looks a child up by its object name, which findChild searches through nested widgets too. It
// throws with the name instead of handing back null, so a widget renamed in the form fails the
// test readably rather than crashing on a dereference.
template <class T>
T& Filho(QWidget& w, const char* nome) {
  T* f = w.findChild<T*>(nome);
  if (f == nullptr) throw std::runtime_error(std::string("no child ") + nome);
  return *f;
}

// Keeps the order of the combo box, so front() on the result is the first field the editor offers.
std::vector<std::string> Itens(QWidget& w) {
  std::vector<std::string> r;
  auto& c = Filho<QComboBox>(w, "cbCampo");
  for (int i = 0; i < c.count(); ++i) r.push_back(c.itemText(i).toStdString());
  return r;
}

// rfind with start position 0 can match only at the beginning, which makes this a prefix test:
// "Remetente - " finds "Remetente - Endereço (Bairro)" but not a label that has those words
// further on.
bool Tem(const std::vector<std::string>& itens, const std::string& prefixo) {
  for (const auto& i : itens)
    if (i.rfind(prefixo, 0) == 0) return true;
  return false;
}

class EditarCorrecaoCCe : public testing::Test {
 protected:
  void SetUp() override {
    // A QWidget can't be built before a QApplication exists, so this has to come before the editor
    // is created.
    testsupport::AplicacaoQt();
    janela = std::make_unique<TFEditarCorrecaoCCe>();
  }
  void Escolher(const QString& rotulo) {
    auto& c = Filho<QComboBox>(editor(), "cbCampo");
    // findText gives -1 for a label that isn't offered, which clears the selection and trips the
    // assertion below. That assertion leaves only this helper; the test itself goes on.
    c.setCurrentIndex(c.findText(rotulo));
    ASSERT_GE(c.currentIndex(), 0) << rotulo.toStdString();
  }
  // Confirms with the value and item typed; the message shown, "" when accepted.
  std::string Confirmar(const QString& valor, const QString& item = QString()) {
    programa.alerta.Limpar();
    Filho<QPlainTextEdit>(editor(), "memValor").setPlainText(valor);
    // A null QString leaves the item box as it stands, while "" is empty but not null and is typed
    // in. The case of an empty item number depends on this difference.
    if (!item.isNull()) Filho<QLineEdit>(editor(), "edtNroItem").setText(item);
    // One editor is confirmed several times in a test. Without this reset, an Accepted left by an
    // earlier call would satisfy the check below.
    editor().setResult(QDialog::Rejected);
    Filho<QPushButton>(editor(), "btnConfirmar").click();
    const auto m = programa.alerta.Mensagens();
    if (m.empty()) {
      EXPECT_EQ(editor().result(), QDialog::Accepted);
    }
    return m.empty() ? "" : m.back();
  }
  void Foto(const std::string& nome) {
    const auto pasta = std::filesystem::path(FX_TEST_TMP) / "cce";
    std::filesystem::create_directories(pasta);
    editor().show();
    // Lets the pending layout and paint events run before the widget is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(editor().grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
  }
  // Declared before the editor, so it is destroyed after it.
  testsupport::ProgramaTemporario programa{"editar_cce"};
  std::unique_ptr<TFEditarCorrecaoCCe> janela;
  TFEditarCorrecaoCCe& editor() { return *janela; }
};

TEST_F(EditarCorrecaoCCe, ValorDeAte500CaracteresComoDigitado) {
  Escolher("Complemento - Observações Gerais");
  EXPECT_EQ(Confirmar(QString(500, QChar(0x00E7))), "");  // 500 "ç": characters, not bytes
  EXPECT_EQ(Filho<QLabel>(editor(), "lblContador").text(), "500 / 500");
  EXPECT_EQ(Confirmar(QString(501, 'a')), "Valor excede 500 caracteres.");
  EXPECT_EQ(Filho<QLabel>(editor(), "lblContador").text(), "501 / 500");
  EXPECT_NE(Filho<QLabel>(editor(), "lblContador").styleSheet().indexOf("red"), -1);
  // The line break counts as a character: 499 + 1 + 1 = 501, one over the limit.
  EXPECT_EQ(Confirmar(QString(499, 'a') + "\nb"), "Valor excede 500 caracteres.");
  EXPECT_EQ(Confirmar(" \n\t  "), "Informe o novo valor.");
  // Blanks alone count as no value, but those around a real text are kept exactly as typed.
  EXPECT_EQ(Confirmar("  entrega pela manhã "), "");
  EXPECT_EQ(editor().ValorAlterado(), "  entrega pela manhã ");
  EXPECT_EQ(editor().GrupoAlterado(), "compl");
  EXPECT_EQ(editor().CampoAlterado(), "xObs");
}

TEST_F(EditarCorrecaoCCe, NumeroDoItemSoParaItensDeLista) {
  Escolher("Observação para Contribuinte (campo personalizado) - Texto");
  EXPECT_TRUE(Filho<QLineEdit>(editor(), "edtNroItem").isEnabled());
  for (const char* item : {"0", "100", "abc", "", "-1"})
    EXPECT_EQ(Confirmar("texto", item), "Este campo é item de lista — informe o número do item (1 a 99).") << item;
  // Surrounding blanks are dropped before the number is read, so " 7 " passes the range check as
  // 7.
  EXPECT_EQ(Confirmar("texto", " 7 "), "");
  EXPECT_EQ(editor().NroItemAlterado(), 7);
  // A field that is not a list item stores 0 whatever the box held.
  Escolher("Complemento - Observações Gerais");
  EXPECT_FALSE(Filho<QLineEdit>(editor(), "edtNroItem").isEnabled());
  EXPECT_EQ(Filho<QLineEdit>(editor(), "edtNroItem").text(), "0");
  // setText works on a disabled box as well, so the 12 really is there when the value is confirmed
  // and has to be ignored.
  Filho<QLineEdit>(editor(), "edtNroItem").setText("12");
  EXPECT_EQ(Confirmar("texto"), "");
  EXPECT_EQ(editor().NroItemAlterado(), 0);
}

TEST_F(EditarCorrecaoCCe, CamposDosEnvolvidosDoCTe) {
  TCTE cte;
  cte.Tiporemetente = "Com Remetente";
  cte.Tipodestinatario = "com destinatário";
  cte.Tipoexpeditor = "Com Expeditor";
  cte.Tiporecebedor = "Sem Recebedor";
  // The payer is one of the parties already listed. That adds a note to the hint of that party's
  // fields and offers no separate "Outros" entries.
  cte.Tipotomador = "Expeditor";
  editor().SetCteContexto(&cte);
  auto itens = Itens(editor());
  EXPECT_TRUE(Tem(itens, "Remetente - "));
  EXPECT_TRUE(Tem(itens, "Destinatário - "));
  EXPECT_TRUE(Tem(itens, "Expedidor - "));
  EXPECT_FALSE(Tem(itens, "Recebedor - "));
  EXPECT_FALSE(Tem(itens, "Tomador \"Outros\""));
  EXPECT_EQ(itens.front(), "Identificação - Natureza da Operação");
  Escolher("Expedidor - Endereço (CEP)");
  EXPECT_EQ(Filho<QLabel>(editor(), "lblDica").text().toStdString(),
            "CEP do expedidor. [Este envolvido também é o tomador do CT-e.]");
  Escolher("Remetente - Endereço (Bairro)");
  EXPECT_EQ(Filho<QLabel>(editor(), "lblDica").text().toStdString(), "Bairro do remetente.");
  Foto("editar_correcao");

  cte.Tipoexpeditor = "Sem Expeditor";
  cte.Tipotomador = "Outros";
  // The context is given again after the CT-e changed, and the list is read afresh, since the
  // earlier copy in itens doesn't follow the combo box.
  editor().SetCteContexto(&cte);
  itens = Itens(editor());
  EXPECT_FALSE(Tem(itens, "Expedidor - "));
  EXPECT_TRUE(Tem(itens, "Tomador \"Outros\""));

  // Editing: the stored pair is selected again, without regard to case.
  editor().SetValoresIniciais("ENDERTOMA", "cep", "01310100", 0);
  EXPECT_EQ(Filho<QComboBox>(editor(), "cbCampo").currentText(), "Tomador \"Outros\" - Endereço (CEP)");
  EXPECT_EQ(Filho<QPlainTextEdit>(editor(), "memValor").toPlainText(), "01310100");

  // Model 67 offers its own ten entries.
  editor().SetModelo("67");
  editor().SetCteContexto(nullptr);
  EXPECT_EQ(Itens(editor()).size(), 10u);
}

}  // namespace
