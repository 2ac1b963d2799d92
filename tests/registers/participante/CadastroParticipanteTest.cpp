// The participant's edit form: a new participant typed as a clerk does, the
// document and phones put in their masks when left, the CEP mask, the city
// chosen from its lookup, the required and duplicate checks, and what the
// table cannot take.
#include <gtest/gtest.h>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::kit::TDBEditC;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloParticipante;
using namespace registrostest;

// Only participante is emptied. The cidade rows must already be there, since the tests take their
// city keys from them and one counts the whole lookup.
class CadastroParticipante : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    Conduzir(TFuncoesModuloParticipante::CriarDM());
    conn().ExecuteRaw("delete from participante");
  }
  // Closes and reopens the module's own query, so it also sees rows that a test inserted by plain
  // SQL. The caller gets a reference to that shared query, not a new one.
  platform::dataset::Query& Lista() {
    auto& lista = TFuncoesModuloParticipante::CriarDM().QLista();
    lista.Close();
    lista.Open();
    return lista;
  }
  // Leaves the edit for the next one, as Tab does.
  static void Sair(QWidget& de, QWidget& para) {
    // The edit is focused first so that moving on is a real loss of focus. Masks and checks that
    // act on leaving would not run for an edit that never had it.
    Focar(de);
    Focar(para);
  }
  // Fills every required field but the document.
  static void Obrigatorios(QWidget& f, int cidade) {
    Digitar(Filho<TDBEditC>(f, "edRazao"), "Transportes D'Ávila Ltda");
    Digitar(Filho<TDBEditC>(f, "edLogradouro"), "Praça da Sé");
    Digitar(Filho<TDBEditC>(f, "edNumero"), "100");
    Digitar(Filho<TDBEditC>(f, "edBairro"), "Sé");
    auto& combo = Filho<TDBLookupComboBoxC>(f, "DblCidade");
    Focar(combo);
    // The key is set in code instead of being picked from the list, so GravarNoCampo is called
    // explicitly to pass the choice on to the field.
    combo.SetKeyValue(cidade);
    EXPECT_TRUE(combo.GravarNoCampo());
    // Typed as bare digits; the mask supplies the hyphen and the edit holds 01001-000.
    Digitar(Filho<TDBEditC>(f, "edCep"), "01001000");
    Digitar(Filho<TDBEditC>(f, "edIe"), "ISENTO");
  }
};

TEST_F(CadastroParticipante, NewParticipantWithItsFieldsFormattedOnLeaving) {
  auto& lista = Lista();
  // Found by its municipality code, so the test does not depend on which key the row has.
  const auto saoPaulo = Contagem("select codcidade from cidade where codigomunicipio = 3550308");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro Participante");
    auto& documento = Filho<TDBEditC>(f, "edCnpj");
    auto& ie = Filho<TDBEditC>(f, "edIe");
    auto& cidade = Filho<TDBLookupComboBoxC>(f, "DblCidade");
    EXPECT_EQ(cidade.count(), 5570) << "bound to the city register's lookup";
    EXPECT_EQ(Filho<TDBEditC>(f, "edRazao").LimiteCaracteres(), 60);

    // Letters of the alphanumeric CNPJ are taken as typed, upper-cased.
    Digitar(documento, "12abc");
    EXPECT_EQ(documento.text(), "12ABC");

    // The document, as each kind is typed and left.
    struct Caso {
      const char* digitado;
      const char* mostrado;
      const char* mensagem;  // "" none
    };
    // An asterisk means that some message is expected, whatever its wording. The two such cases
    // differ from valid ones only in their check digits: 36 in place of 35, and 00 in place of 35.
    // They keep the text as typed, without a mask. Eleven characters take the CPF mask and
    // fourteen the CNPJ mask.
    for (const Caso& c : {Caso{"11144477735", "111.444.777-35", ""}, Caso{"11222333000181", "11.222.333/0001-81", ""},
                          Caso{"12abc34501de35", "12.ABC.345/01DE-35", ""},
                          Caso{"12ABC34501DE36", "12ABC34501DE36", "*"}, Caso{"11144477700", "11144477700", "*"}}) {
      // A message left by a rejected document would make the next valid one look wrong, and could
      // hide a missing one.
      programa.alerta.Limpar();
      Digitar(documento, c.digitado);
      // The document is formatted and checked on leaving, so the text is compared only after the
      // focus has moved.
      Sair(documento, ie);
      EXPECT_EQ(documento.text().toStdString(), c.mostrado) << c.digitado;
      if (*c.mensagem == '\0') {
        EXPECT_TRUE(programa.alerta.Mensagens().empty()) << c.digitado << ": " << Mensagem();
      } else {
        EXPECT_FALSE(Mensagem().empty()) << c.digitado << ": the validator says why";
      }
    }

    // Phones: 11 and 10 digits take the mask, 7 stay as typed.
    struct Telefone {
      const char* edit;
      const char* digitado;
      const char* mostrado;
    };
    for (const Telefone& t : {Telefone{"edTelefone1", "41999998888", "(41)99999-8888"},
                              Telefone{"edTelefone2", "4133334444", "(41)3333-4444"},
                              Telefone{"edTelefone3", "3334444", "3334444"}}) {
      auto& e = Filho<TDBEditC>(f, t.edit);
      Digitar(e, t.digitado);
      Sair(e, Filho<TDBEditC>(f, "edEmail"));
      EXPECT_EQ(e.text().toStdString(), t.mostrado) << t.edit;
    }
    auto& telefone = Filho<TDBEditC>(f, "edTelefone1");
    Digitar(telefone, "4x1");
    EXPECT_EQ(telefone.text(), "41") << "a typed letter never appears";
    // Typed again in full, because the "41" left by the letter check would otherwise be what is
    // saved.
    Digitar(telefone, "41999998888");
    Sair(telefone, ie);

    // CEP: the mask keeps the hyphen; a CEP typed in part is refused at the edit.
    auto& cep = Filho<TDBEditC>(f, "edCep");
    // Four digits do not reach the hyphen's place, yet the message quotes the text with its mask,
    // as "0100-".
    Digitar(cep, "0100");
    Sair(cep, ie);
    EXPECT_EQ(Mensagem(), "CEP: \"0100-\" incompleto");
    Digitar(cep, "01001000");
    Sair(cep, ie);
    EXPECT_EQ(cep.text(), "01001-000");

    // The name is still empty, and it is the field reported; the form stays open for the rest to
    // be filled in.
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Razão Social / Nome Não Informado");
    Obrigatorios(f, static_cast<int>(saoPaulo));
    // The edit still holds 11144477700 from the last case above, and Obrigatorios does not touch
    // it, so a valid document replaces it.
    Digitar(documento, "11144477735");
    Sair(documento, ie);
    Foto(f, "participante-cadastro");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloParticipante::Novo(&lista));
  // The registration date is compared by the database itself, giving a boolean in field 7. The
  // test typed no date, so this checks the value a new record gets by itself.
  const auto r = conn().ExecuteRaw(
      "select cnpjcpf, cep, telefone1, telefone2, telefone3, codcidade, razaossocialnome, datacadastro = current_date "
      "from participante");
  ASSERT_EQ(r.rowCount(), 1);
  // The masked text is what is stored, punctuation included; the same holds for the CEP and the
  // two complete phones.
  EXPECT_EQ(r.field(0, 0).AsText(), "111.444.777-35");
  EXPECT_EQ(r.field(0, 1).AsText(), "01001-000");
  EXPECT_EQ(r.field(0, 2).AsText(), "(41)99999-8888");
  EXPECT_EQ(r.field(0, 3).AsText(), "(41)3333-4444");
  EXPECT_EQ(r.field(0, 4).AsText(), "3334444");
  EXPECT_EQ(r.field(0, 5).AsInt64(), saoPaulo);
  EXPECT_EQ(r.field(0, 6).AsText(), "Transportes D'Ávila Ltda");
  EXPECT_TRUE(r.field(0, 7).AsBool());
  EXPECT_EQ(Historico("modulo"), std::vector<std::string>{"Participante"});
}

TEST_F(CadastroParticipante, InvalidDocumentDoesNotBlockButADuplicateDoes) {
  // Inserted with its punctuation, the way the form stores a document, so the same text typed
  // below meets it.
  conn().ExecuteRaw("insert into participante (razaossocialnome, cnpjcpf) values ('Primeiro', '111.444.777-35')");
  const auto primeiro = Contagem("select codparticipante from participante");
  auto& lista = Lista();
  const auto cidade = Contagem("select codcidade from cidade where codigomunicipio = 4106902");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Obrigatorios(f, static_cast<int>(cidade));
    auto& documento = Filho<TDBEditC>(f, "edCnpj");
    Digitar(documento, "111.444.777-35");
    Sair(documento, Filho<TDBEditC>(f, "edIe"));
    f.ui().BtnConfirmar->click();
    // The message carries the key of the row that already has the document, so the clerk can find
    // it.
    EXPECT_EQ(Mensagem(), "CNPJ / CPF 111.444.777-35 já Informado no Código " + std::to_string(primeiro));
    EXPECT_TRUE(f.isVisible());
    // This replaces the duplicate with a number that fails validation. It gets no mask, which is
    // why the count at the end looks for eleven bare digits.
    Digitar(documento, "99999999999");
    Sair(documento, Filho<TDBEditC>(f, "edIe"));
    // A CEP emptied shows only its mask's hyphen, which is no CEP.
    auto& cep = Filho<TDBEditC>(f, "edCep");
    Colar(cep, "");
    EXPECT_EQ(cep.text(), "-");
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "CEP Não Informado");
    Digitar(cep, "80010000");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << "a wrong number is said when left, not refused at the save";
  });
  ASSERT_TRUE(TFuncoesModuloParticipante::Novo(&lista));
  // One row matching both values shows the two treatments side by side: the invalid document
  // stored as typed, the CEP stored with its hyphen.
  EXPECT_EQ(Contagem("select count(*) from participante where cnpjcpf = '99999999999' and cep = '80010-000'"), 1);
}

// The CEP holds all of its 8 digits or none: a part of it is refused, naming
// the field, both when the edit is left and at the save, and nothing is stored.
TEST_F(CadastroParticipante, CepTakesItsEightDigitsOrIsRefused) {
  const auto cidade = Contagem("select codcidade from cidade where codigomunicipio = 3550308");
  struct Caso {
    const char* digitado;
    const char* mensagem;  // "" accepted
    const char* guardado;
  };
  // For refused cases the third value is not compared, as no row exists to read it from.
  const Caso casos[] = {
      {"01310", "CEP: \"01310-\" incompleto", ""},  // the first five only
      {"0131010", "CEP: \"01310-10\" incompleto", ""},
      {"1", "CEP: \"1-\" incompleto", ""},
      {"01310100", "", "01310-100"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    auto& lista = Lista();
    // Each case gets its own document, "CEP1" to "CEP4", so none is refused as a duplicate and the
    // select below finds only its own row. These are not valid documents, but that does not block
    // a save.
    const std::string documento = "CEP" + std::to_string(++n);
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Obrigatorios(f, static_cast<int>(cidade));
      Digitar(Filho<TDBEditC>(f, "edCnpj"), QString::fromStdString(documento));
      auto& cep = Filho<TDBEditC>(f, "edCep");
      programa.alerta.Limpar();
      // Obrigatorios has already put a complete CEP here, and this typing replaces it.
      Digitar(cep, c.digitado);
      Sair(cep, Filho<TDBEditC>(f, "edIe"));
      if (*c.mensagem != '\0') {
        EXPECT_EQ(Mensagem(), c.mensagem) << "said when the edit is left";
      }
      // Cleared a second time so that the save must raise the message again; the one from leaving
      // the edit would otherwise pass for it.
      programa.alerta.Limpar();
      f.ui().BtnConfirmar->click();
      if (*c.mensagem != '\0') {
        EXPECT_EQ(Mensagem(), c.mensagem) << "and again at the save";
        // Leaving the CEP had moved the focus to edIe, so the refused save must have brought it
        // back.
        EXPECT_EQ(QApplication::focusWidget(), &cep);
        EXPECT_TRUE(f.isVisible());
        // Ends a refused case: the form has to close for Novo to return and for the visibility
        // check below to hold.
        f.ui().BtnCancelar->click();
      }
      EXPECT_FALSE(f.isVisible()) << Mensagem();
    });
    ASSERT_TRUE(TFuncoesModuloParticipante::Novo(&lista));
    const auto r = conn().Execute("select cep from participante where cnpjcpf = :d", {{"d", documento}});
    if (*c.mensagem != '\0') {
      EXPECT_EQ(r.rowCount(), 0) << "nothing stored";
    } else {
      // Stops the test here if the row is missing, before the next line reads from it.
      ASSERT_EQ(r.rowCount(), 1);
      EXPECT_EQ(r.field(0, 0).AsText(), c.guardado);
    }
  }
}

TEST_F(CadastroParticipante, EnterMovesThroughTheFieldsInTheirOrder) {
  auto& lista = Lista();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Focar(Filho<TDBEditC>(f, "edCodigo"));
    std::vector<std::string> ordem;
    // Seventeen presses for the seventeen names below. edCodigo is the starting point and is not
    // recorded itself.
    for (int i = 0; i < 17; ++i) {
      // The key goes to whichever widget has the focus at that moment, so each press continues
      // from where the last one landed.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      ordem.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(ordem, (std::vector<std::string>{"edRazao", "edFantasia", "edContato", "edLogradouro", "edNumero",
                                               "edComplemento", "edBairro", "DblCidade", "edCep", "edCnpj", "edIe",
                                               "edInsMunicipal", "dtCadastro", "edTelefone1", "edTelefone2",
                                               "edTelefone3", "edEmail"}));
    f.ui().BtnCancelar->click();
  });
  ASSERT_TRUE(TFuncoesModuloParticipante::Novo(&lista));
}

TEST_F(CadastroParticipante, HostileTextsAreRefusedOrKeptLiterally) {
  auto& lista = Lista();
  const auto cidade = Contagem("select codcidade from cidade where codigomunicipio = 3550308");
  // Quotes of both kinds, a percent sign and a piece of SQL in one name. At 46 characters it fits
  // the 60 that edRazao takes, so it must be kept whole.
  const std::string aspas = "O'Brien \"50%\" '); delete from participante; --";
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& codigo = Filho<TDBEditC>(f, "edCodigo");
    struct Caso {
      const char* colado;
      const char* mensagem;
    };
    for (const Caso& c : {Caso{"12ab", "Código: \"12ab\" não é um número inteiro"},
                          Caso{"99999999999", "Código: número fora do limite (de -2147483648 a 2147483647)"}}) {
      // Pasted rather than typed, so that letters reach the edit and the confirmation has to
      // refuse them.
      Colar(codigo, c.colado);
      f.ui().BtnConfirmar->click();
      EXPECT_EQ(Mensagem(), c.mensagem);
      EXPECT_TRUE(f.isVisible());
    }
    // The edit still holds the out-of-range number, so a usable code is put back. Reading
    // last_value does not advance the sequence.
    Colar(codigo, QString::number(Contagem("select last_value from participante_codparticipante_seq")));
    auto& nome = Filho<TDBEditC>(f, "edRazao");
    // One character over the limit of 60.
    Colar(nome, QString(61, 'x'));
    // The refusal is reported only once pending events are processed, so Mensagem() must not be
    // read before this.
    QApplication::processEvents();
    EXPECT_EQ(Mensagem(), "Razão Social / Nome: no máximo 60 caracteres");
    EXPECT_EQ(nome.text(), "") << "refused whole, never cut";
    Obrigatorios(f, static_cast<int>(cidade));
    // Replaces the ordinary name that Obrigatorios has just typed, so the order of these two lines
    // matters.
    Colar(nome, QString::fromStdString(aspas));
    Digitar(Filho<TDBEditC>(f, "edCnpj"), "11222333000181");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloParticipante::Novo(&lista));
  // Exactly the pasted text comes back, and the row exists to be read, so the delete inside it was
  // stored and not run.
  EXPECT_EQ(conn().ExecuteRaw("select razaossocialnome from participante").field(0, 0).AsText(), aspas);

  // The search matches such texts as typed.
  conn().ExecuteRaw("insert into participante (razaossocialnome) values ('Cargas 50 Por Cento'), ('Cargas_x')");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<app::forms::TFPesquisaRegistro&>(w);
    auto* grade = f.ui().DGLista;
    grade->OrdenarPorTitulo(grade->ColunaDoCampo("razaossocialnome"));
    struct Caso {
      const char* texto;
      int linhas;
    };
    // Three names are searched: the one with quotes, "Cargas 50 Por Cento" and "Cargas_x". As
    // wildcards, "%" and "_" would match all three; taken literally, each finds one. "o'brien" and
    // "cargas" find names written with capitals, so case does not count.
    for (const Caso& c : {Caso{"\"50%\"", 1}, Caso{"%", 1}, Caso{"_", 1}, Caso{"o'brien", 1}, Caso{"cargas", 2},
                          Caso{"'; drop table participante; --", 0}}) {
      // Typing adds to what is already there, so each case starts from an empty search box.
      f.ui().edtPesquisaSimples->clear();
      Teclar(*f.ui().edtPesquisaSimples, QString::fromUtf8(c.texto));
      EXPECT_EQ(f.DSPesquisa->DataSet()->RecordCount(), c.linhas) << c.texto;
    }
    // Closes the search so that Pesquisa returns.
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  (void)TFuncoesModuloParticipante::Pesquisa(static_cast<ds::DataSet*>(nullptr));
  // The saved participant and the two inserted for the search are all still there, so the searched
  // SQL text did nothing to the table.
  EXPECT_EQ(Contagem("select count(*) from participante"), 3);
}

}  // namespace
