// The bank register's edit form over the program's own schema: the boleto
// rule, the duplicate of bank number, agency and account together, the
// service credentials kept encrypted and never shown, and the search.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/shell/TChaveSegredos.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBCheckBoxC;
using app::kit::TDBEditC;
using registers::TFuncoesModuloBanco;
using namespace registrostest;

// 32 bytes (0, 1, ..., 31) in Base64.
constexpr const char* kChave = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

// Holds the values that differ between test banks; Preencher and Inserir fix the other fields they
// fill. They are kept as text so that leading zeros ("001", "0042") and an empty agency can be
// expressed.
struct Banco {
  const char *nome, *numbanco, *agencia, *conta;
};

// Each test starts with no banks and with the encryption key set. Actions on a window are queued
// in acoes before the call that opens it, because Novo and Alterar return only after the form has
// closed; what was stored is therefore checked after the call. An action must close its window on
// each path, or the call would not come back.
class CadastroBanco : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // Tests count the whole table and take max(codbanco) as the bank just saved, so rows left over
    // from elsewhere would break them.
    conn().ExecuteRaw("delete from banco");
    ComChave(true);
    Conduzir(TFuncoesModuloBanco::CriarDM());
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a key left set would reach tests that run
    // later.
    ComChave(false);
    RegistroTeste::TearDown();
  }
  // Esquecer comes after the environment has changed, in both directions, so that a key read
  // earlier is not used further. The test without a key depends on this: SetUp has already set one
  // before it takes it away.
  static void ComChave(bool com) {
    // The last argument makes setenv replace a value that is already there.
    if (com) setenv("FX_CHAVE_SEGREDOS", kChave, 1);
    else unsetenv("FX_CHAVE_SEGREDOS");
    app::TChaveSegredos::Esquecer();
  }
  // Fills what a bank always needs, and the three that make it unique.
  static void Preencher(QWidget& f, const Banco& b) {
    Digitar(Filho<TDBEditC>(f, "edNomeBanco"), QString::fromUtf8(b.nome));
    Digitar(Filho<TDBEditC>(f, "edNumBanco"), b.numbanco);
    // This and the other literals below are the same for each bank, so when two cases end
    // differently the cause lies in the Banco given or in what the test itself typed.
    Digitar(Filho<TDBEditC>(f, "edDigBanco"), "9");
    Digitar(Filho<TDBEditC>(f, "edAgencia"), b.agencia);
    Digitar(Filho<TDBEditC>(f, "edNumConta"), b.conta);
    Digitar(Filho<TDBEditC>(f, "edDigConta"), "0");
    Digitar(Filho<TDBEditC>(f, "edNossoNumero"), "1");
    Digitar(Filho<TDBEditC>(f, "edCarteira"), "17");
    Digitar(Filho<TDBEditC>(f, "edVariacao"), "19");
  }
  // Writes the row by SQL, past the form's rules and its encryption, which is how a plain or
  // damaged credential can get into the table. A null pointer is stored as SQL null, not as an
  // empty text. The code returned is the highest in the table, taken to be the new row's.
  std::int64_t Inserir(const Banco& b, const char* segredo = nullptr, const char* usuario = nullptr) {
    conn().Execute(
        "insert into banco (nomebanco, numbanco, digbanco, agencia, numconta, digconta, nossonumero, carteira, "
        "variacaomodalidade, boleto_clientesecret, boleto_keyuser) values (:n, :b, '9', :a, :c, '0', 1, '17', '19', "
        ":s, :u)",
        {{"n", b.nome}, {"b", b.numbanco}, {"a", b.agencia}, {"c", b.conta},
         {"s", segredo != nullptr ? platform::db::Value(segredo) : platform::db::Value()},
         {"u", usuario != nullptr ? platform::db::Value(usuario) : platform::db::Value()}});
    return Contagem("select max(codbanco) from banco");
  }
  // The search's rows, to open the edit form on one bank.
  ds::Query& Lista(std::int64_t codbanco) {
    // This is the module's own query, not a copy: a second call moves the same cursor, so a
    // reference kept from an earlier call then stands on the new bank.
    auto& q = TFuncoesModuloBanco::CriarDM().QPesquisa();
    // Closing and opening again makes the query read rows inserted or changed since it was last
    // opened.
    q.Close();
    q.Open();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(q.Locate("codbanco", {platform::db::Value(codbanco)}));
    return q;
  }
  std::string Coluna(const std::string& coluna, std::int64_t codbanco) {
    // The column name is joined into the text because a name cannot be a bound parameter; pass
    // only literals. Null and empty both come back as "", so a test cannot tell them apart here.
    // The bank must exist, since the first row is read without a check.
    const auto r = conn().ExecuteRaw("select coalesce(" + coluna + ", '') from banco where codbanco = " +
                                     std::to_string(codbanco));
    return r.field(0, 0).AsText();
  }
  static bool Negrito(QWidget& f, const char* rotulo) {
    const QFont fonte = Filho<QLabel>(f, rotulo).font();
    // A required label is both bold and underlined. With only one of the two this gives false, so
    // EXPECT_FALSE does not prove that both are gone.
    return fonte.bold() && fonte.underline();
  }
};

// Follows the box through three clicks (on, off, on) and then leaves edit mode. The label font is
// the visible sign of whether a field is required.
TEST_F(CadastroBanco, TipoBoletoMakesTheBoletoControlsRequiredOnlyWhileEditing) {
  const char* boleto[] = {"lbNomeBanco", "lbNumBanco", "lbDigBanco",   "lbNomeAgencia", "lbAgencia",   "lbDigAgencia",
                          "lbNumConta",  "lbDigConta", "lbNossoNumero", "lbCidade",     "lbSeqRemessa", "lbConvenio"};
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Cadastro Banco");
    auto& tipo = Filho<TDBCheckBoxC>(f, "chktipo");
    EXPECT_FALSE(tipo.isChecked());
    EXPECT_FALSE(Negrito(f, "lbNomeAgencia"));
    EXPECT_TRUE(Negrito(f, "lbCarteira") && Negrito(f, "lbVariacao")) << "always required";
    tipo.click();
    for (const char* r : boleto) EXPECT_TRUE(Negrito(f, r)) << r;
    Foto(f, "banco-cadastro-boleto");
    tipo.click();
    for (const char* r : boleto) EXPECT_FALSE(Negrito(f, r)) << r;
    EXPECT_TRUE(Negrito(f, "lbCarteira"));
    // Browsing, the rule is left alone.
    tipo.click();
    // Cancel takes the dataset out of editing while the labels are still marked from the third
    // click. The box is then cleared and the rule called directly: had it run, lbNomeAgencia would
    // be plain as after the second click, so a label still bold shows that the rule did nothing.
    f.DSTabela->DataSet()->Cancel();
    tipo.setChecked(false);
    TFuncoesModuloBanco::HabilitaCamposBoleto(f);
    EXPECT_TRUE(Negrito(f, "lbNomeAgencia"));
    f.done(QDialog::Rejected);
  });
  // Novo gives true although the window was left with Rejected, so its result does not tell
  // whether a bank was saved.
  ASSERT_TRUE(TFuncoesModuloBanco::Novo(nullptr));
}

TEST_F(CadastroBanco, CepKeepsItsHyphenAndThePhoneIsLaidOutOnLeaving) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Preencher(f, {"Banco Endereçado", "756", "3001", "7777"});
    auto& cep = Filho<TDBEditC>(f, "edCep");
    auto& telefone = Filho<TDBEditC>(f, "edTelefone");
    // Only the digits are typed; the hyphen comes from the field, and the column later holds
    // "80010-000".
    Digitar(cep, "80010000");
    // The tab order goes on from the CEP to the city, its "...", then to the phone.
    const auto proximo = [&f](QWidget* w) {
      // Steps at least once, then on past widgets where Tab would not stop: those without tab
      // focus, the disabled ones and those of another window. The focus chain also holds labels
      // and containers, so one plain step would not be enough.
      do w = w->nextInFocusChain();
      while (w != nullptr && !((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->window() == &f));
      return w;
    };
    std::vector<std::string> ordem;
    for (QWidget* w = &cep; ordem.size() < 3;) {
      w = proximo(w);
      ASSERT_NE(w, nullptr);
      ordem.push_back(w->objectName().toStdString());
    }
    EXPECT_EQ(ordem, (std::vector<std::string>{"dlCidade", "btnPesquisaCidade", "edTelefone"}));
    Digitar(telefone, "4133334444");
    // The phone gets its layout when it loses the focus, so the focus must move on before the text
    // is read: 4133334444 becomes (41)3333-4444.
    Focar(Filho<TDBEditC>(f, "edSeqRemessa"));
    EXPECT_EQ(telefone.text(), "(41)3333-4444");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloBanco::Novo(nullptr));
  const std::int64_t codbanco = Contagem("select max(codbanco) from banco");
  EXPECT_EQ(Coluna("cep", codbanco), "80010-000");
  EXPECT_EQ(Coluna("telefone", codbanco), "(41)3333-4444");

  // The lookup of other forms: banks by name, with the agency of the one under its cursor.
  Inserir({"Abc Banco", "001", "0042", "1"});
  app::kit::TDBLookupComboBoxC combo;
  TDBEditC agencia;
  TFuncoesModuloBanco::Lista(combo, &agencia);
  // "Abc Banco" was inserted last but comes first, which shows the order is by name. The agency
  // edit shows 0042, the agency of that first row, and not the 3001 of the bank saved through the
  // form.
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "Abc Banco");
  EXPECT_EQ(agencia.text(), "0042");
}

// The bank's CEP is optional: all 8 digits or none; a part is refused naming the field.
TEST_F(CadastroBanco, CepTakesItsEightDigitsOrNothing) {
  // The account number differs in each case and serves to find the row afterwards, which also
  // works when a refused case has left none.
  struct Caso {
    const char* conta;
    const char* digitado;
    const char* mensagem;  // "" accepted
    const char* guardado;
  };
  // The message quotes the field as displayed, not as typed: after five digits the hyphen is
  // already there, so 80010 is reported as "80010-" and 8001000 as "80010-00".
  const Caso casos[] = {
      {"101", "80010", "CEP: \"80010-\" incompleto", ""},
      {"102", "8001000", "CEP: \"80010-00\" incompleto", ""},
      {"103", "", "", ""},
      {"104", "80010000", "", "80010-000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Preencher(f, {"Banco do Cep", "756", "3001", c.conta});
      Digitar(Filho<TDBEditC>(f, "edCep"), c.digitado);
      // Clears earlier messages so that what is read next comes from this save.
      programa.alerta.Limpar();
      f.ui().BtnConfirmar->click();
      if (*c.mensagem != '\0') {
        EXPECT_EQ(Mensagem(), c.mensagem);
        EXPECT_EQ(QApplication::focusWidget(), &Filho<TDBEditC>(f, "edCep"));
        // A refused form stays open, so it has to be cancelled for Novo to return. The visibility
        // check below then holds for refused and accepted cases alike.
        f.ui().BtnCancelar->click();
      }
      EXPECT_FALSE(f.isVisible()) << Mensagem();
    });
    TFuncoesModuloBanco::Novo(nullptr);
    const auto r = conn().Execute("select coalesce(cep, '') from banco where numconta = :c", {{"c", c.conta}});
    if (*c.mensagem != '\0') {
      EXPECT_EQ(r.rowCount(), 0) << "nothing stored";
    } else {
      ASSERT_EQ(r.rowCount(), 1);
      EXPECT_EQ(r.field(0, 0).AsText(), c.guardado);
    }
  }
}

// The cases run in order on one table, and each accepted bank stays there for the next ones.
// "Banco Sete" is refused only because "Banco Seis", also without an agency, was saved just before
// it; moving the cases changes their results.
TEST_F(CadastroBanco, DuplicateIsTheSameBankNumberAgencyAndAccountTogether) {
  const std::int64_t primeiro = Inserir({"Banco Um", "001", "1234", "5678"});
  // Filled in the loop once "Banco Seis" is saved. The action captures it by reference and so
  // reads the value current when the form runs, not the zero set here.
  std::int64_t semAgencia = 0;
  struct Caso {
    Banco banco;
    bool aceito;
  };
  const Caso casos[] = {
      {{"Banco Dois", "001", "1234", "5678"}, false},   // all three
      {{"Banco Tres", "237", "1234", "5678"}, true},    // another bank's branch of the same number
      {{"Banco Quatro", "001", "1234", "9999"}, true},  // another account at the same branch
      {{"Banco Cinco", "001", "4321", "5678"}, true},   // another branch
      {{"Banco Um", "001", "1234", "7777"}, true},      // a second account of the same bank, same name
      {{"Banco Seis", "001", "", "5678"}, true},        // no branch is another branch
      {{"Banco Sete", "001", "", "5678"}, false},       // ... but one of its own
  };
  for (const Caso& c : casos) {
    programa.alerta.Limpar();
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Preencher(f, c.banco);
      f.ui().BtnConfirmar->click();
      if (!c.aceito) {
        const std::string agencia = *c.banco.agencia != '\0' ? c.banco.agencia : "vazia";
        // The message names the bank already stored: the first one for "Banco Dois", "Banco Seis"
        // for "Banco Sete". The numbers 001 and 5678 can be written out because both refused cases
        // use them; a refused case with other numbers would need them taken from c.banco.
        EXPECT_EQ(Mensagem(), "Número do Banco 001, Num. Agência " + agencia + " e Número Conta 5678 já Informados no "
                              "Código " + std::to_string(*c.banco.agencia != '\0' ? primeiro : semAgencia));
        EXPECT_EQ(QApplication::focusWidget(), &Filho<TDBEditC>(f, "edAgencia"));
        EXPECT_TRUE(f.isVisible());
        f.ui().BtnCancelar->click();
      }
      EXPECT_FALSE(f.isVisible()) << c.banco.nome << ": " << Mensagem();
    });
    TFuncoesModuloBanco::Novo(nullptr);
    // Name and account are needed together: "Banco Um" is in the table twice, with accounts 5678
    // and 7777, so a count by name alone would give 2 for that case.
    EXPECT_EQ(Contagem("select count(*) from banco where nomebanco = '" + std::string(c.banco.nome) +
                       "' and numconta = '" + c.banco.conta + "'"),
              c.aceito ? 1 : 0)
        << c.banco.nome;
    if (std::string(c.banco.nome) == "Banco Seis") semAgencia = Contagem("select max(codbanco) from banco");
  }
  // A bank changed in its other fields is no duplicate of itself.
  auto& lista = Lista(primeiro);
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(Filho<TDBEditC>(f, "edBairro"), "Centro");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloBanco::Alterar(&lista));
  EXPECT_EQ(Coluna("bairro", primeiro), "Centro");
}

TEST_F(CadastroBanco, CredentialsAreStoredEncryptedNeverShownAndAuditedAsChanged) {
  // The quote, the percent sign and the accented letters show that the text survives SQL and the
  // conversion to UTF-8 unchanged.
  const std::string segredo = "s3gr3d0-Ção-'%", usuario = "chave-do-usuario";
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    auto& edSegredo = Filho<QLineEdit>(f, "edClientSecret");
    EXPECT_EQ(edSegredo.echoMode(), QLineEdit::Password) << "typed, never shown";
    EXPECT_TRUE(edSegredo.placeholderText().isEmpty()) << "nothing stored yet";
    Preencher(f, {"Banco Seguro", "341", "0001", "1111"});
    Digitar(edSegredo, QString::fromStdString(segredo));
    Digitar(Filho<QLineEdit>(f, "edKeyUser"), QString::fromStdString(usuario));
    Foto(f, "banco-cadastro-credenciais");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloBanco::Novo(nullptr));
  const std::int64_t codbanco = Contagem("select codbanco from banco where nomebanco = 'Banco Seguro'");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the stored text begins with the prefix.
  for (const char* coluna : {"boleto_clientesecret", "boleto_keyuser"})
    EXPECT_EQ(Coluna(coluna, codbanco).rfind("enc1:", 0), 0u) << coluna << " is kept encrypted";
  {
    const auto lido = TFuncoesModuloBanco::LerCredenciais(static_cast<int>(codbanco));
    EXPECT_EQ(lido.clientSecret.Reveal(), segredo) << "read back";
    EXPECT_EQ(lido.keyUser.Reveal(), usuario);
  }
  // The history is read by position: 0 is this insertion, 1 the change of the district and 2 the
  // new secret. Another save placed between them would shift the later indexes.
  const std::string insercao = Historico("informacoes").at(0);
  EXPECT_NE(insercao.find("Campo..: Client Secret\r\n.......: (alterado)"), std::string::npos) << insercao;
  // The audit may hold neither the secret nor its encrypted form, so both are looked for.
  EXPECT_EQ(insercao.find(segredo), std::string::npos);
  EXPECT_EQ(insercao.find("enc1:"), std::string::npos);

  // Reopened: the edits are empty with "definido"; a change elsewhere keeps the stored texts.
  const std::string cifrado = Coluna("boleto_clientesecret", codbanco);
  auto& lista = Lista(codbanco);
  // FindField gives -1 for a field the query does not have, so the credentials are absent from the
  // search's rows and not merely hidden.
  EXPECT_EQ(lista.FindField("boleto_clientesecret"), -1) << "the search never reads them";
  EXPECT_EQ(lista.FindField("boleto_keyuser"), -1);
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    // The placeholder is the only sign in these edits that a value exists; the text itself stays
    // empty so that nothing can be read from the screen.
    for (const char* nome : {"edClientSecret", "edKeyUser"}) {
      EXPECT_TRUE(Filho<QLineEdit>(f, nome).text().isEmpty()) << nome;
      EXPECT_EQ(Filho<QLineEdit>(f, nome).placeholderText(), "definido") << nome;
    }
    Foto(f, "banco-cadastro-alterar");
    Digitar(Filho<TDBEditC>(f, "edBairro"), "Centro");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloBanco::Alterar(&lista));
  EXPECT_EQ(Coluna("boleto_clientesecret", codbanco), cifrado);
  EXPECT_EQ(Historico("informacoes").at(1).find("Client Secret"), std::string::npos);

  // Typing replaces it: the audit says only that it changed.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(Filho<QLineEdit>(f, "edClientSecret"), "novo-segredo");
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  // The search is opened again and placed on the bank, so the form starts from the row as the
  // previous save left it.
  ASSERT_TRUE(TFuncoesModuloBanco::Alterar(&Lista(codbanco)));
  EXPECT_NE(Coluna("boleto_clientesecret", codbanco), cifrado);
  EXPECT_EQ(TFuncoesModuloBanco::LerCredenciais(static_cast<int>(codbanco)).clientSecret.Reveal(), "novo-segredo");
  const std::string alteracao = Historico("informacoes").at(2);
  EXPECT_NE(alteracao.find("Campo......: Client Secret\r\n-Novo......: (alterado)\r\n"), std::string::npos) << alteracao;
  EXPECT_EQ(alteracao.find("Key User"), std::string::npos) << "unchanged";
  EXPECT_EQ(alteracao.find("novo-segredo"), std::string::npos);
  EXPECT_EQ(alteracao.find("enc1:"), std::string::npos);
  // The program's log is checked for the old and the new secret, since a saved change could leak
  // there as well as in the audit.
  EXPECT_EQ(programa.LerLog().find("novo-segredo"), std::string::npos);
  EXPECT_EQ(programa.LerLog().find(segredo), std::string::npos);
}

TEST_F(CadastroBanco, ANewCredentialWithoutTheKeyIsRefusedAndNothingIsSaved) {
  // SetUp has set the key, so it must be taken away before the form opens.
  ComChave(false);
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Preencher(f, {"Banco Sem Chave", "104", "0002", "2222"});
    auto& edSegredo = Filho<QLineEdit>(f, "edClientSecret");
    Digitar(edSegredo, "segredo-sem-chave");
    f.ui().BtnConfirmar->click();
    // The text is the field's label followed by the key's own message, so the clerk learns which
    // field caused the refusal.
    EXPECT_EQ(Mensagem(), "Client Secret: " + app::TChaveSegredos::Mensagem());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &edSegredo);
    // Counted while the form is still open: the refusal comes before a row is stored, and the bank
    // is not saved without its credential either.
    EXPECT_EQ(Contagem("select count(*) from banco"), 0);
    // Without a credential the bank is kept.
    edSegredo.clear();
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloBanco::Novo(nullptr));
  EXPECT_EQ(Coluna("boleto_clientesecret", Contagem("select max(codbanco) from banco")), "");
  EXPECT_EQ(programa.LerLog().find("segredo-sem-chave"), std::string::npos);
}

TEST_F(CadastroBanco, ACredentialWhoseEncryptedTextOverflowsTheColumnIsRefused) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Preencher(f, {"Banco Longo", "033", "0003", "3333"});
    auto& edSegredo = Filho<QLineEdit>(f, "edClientSecret");
    // The edit's limit counts characters, while the room in the column is used up by bytes once
    // encrypted, so passing this limit does not guarantee that the text fits.
    EXPECT_EQ(edSegredo.maxLength(), 158);
    // 158 times this letter makes 316 bytes in UTF-8. The edit accepts them by count, and the save
    // is what refuses them.
    Colar(edSegredo, QString(158, QChar(0x00C7)));  // two bytes each
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(Mensagem(), "Client Secret: no máximo 158 caracteres");
    EXPECT_TRUE(f.isVisible());
    // 158 one-byte characters are the longest text that the edit allows, and they fit. The
    // read-back after the save shows that nothing was cut off.
    Colar(edSegredo, QString(158, QChar('x')));
    f.ui().BtnConfirmar->click();
    EXPECT_FALSE(f.isVisible()) << Mensagem();
  });
  ASSERT_TRUE(TFuncoesModuloBanco::Novo(nullptr));
  EXPECT_EQ(TFuncoesModuloBanco::LerCredenciais(static_cast<int>(Contagem("select max(codbanco) from banco")))
                .clientSecret.Reveal(),
            std::string(158, 'x'));
}

// Both rows are put in by SQL because the form would encrypt them. The prefix decides the reading:
// without "enc1:" the text is returned as it stands, with it the text must decrypt or the read
// throws.
TEST_F(CadastroBanco, StoredCredentialsReadBackOrRefusedWithoutTheirValue) {
  const std::int64_t antigo = Inserir({"Banco Antigo", "001", "1", "1"}, "texto-claro-antigo", nullptr);
  const std::int64_t estragado = Inserir({"Banco Estragado", "001", "2", "2"}, "enc1:AAAAestragado", nullptr);
  EXPECT_EQ(TFuncoesModuloBanco::LerCredenciais(static_cast<int>(antigo)).clientSecret.Reveal(), "texto-claro-antigo")
      << "a value kept before encryption is what the service was given";
  EXPECT_TRUE(TFuncoesModuloBanco::LerCredenciais(static_cast<int>(antigo)).keyUser.Empty());
  // Caught by hand and not with EXPECT_THROW because the message matters too: it must name the
  // column, so the row can be repaired, and must not repeat the stored text.
  try {
    (void)TFuncoesModuloBanco::LerCredenciais(static_cast<int>(estragado));
    ADD_FAILURE() << "an altered text must not decrypt";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).find("AAAAestragado"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("boleto_clientesecret"), std::string::npos) << e.what();
  }
}

// The third bank's name is itself a piece of SQL, so it tests both storing such a text and
// searching for it.
TEST_F(CadastroBanco, SearchMatchesQuotesPercentAndSqlLiterally) {
  Inserir({"Banco D'Oeste 50%", "001", "1", "1"});
  Inserir({"Banco 500 Oeste", "001", "2", "2"});
  Inserir({"x'); delete from banco; --", "001", "3", "3"});
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Pesquisa Banco");
    auto* grade = f.ui().DGLista;
    grade->OrdenarPorTitulo(grade->ColunaDoCampo("nomebanco"));
    struct Caso {
      const char* texto;
      int linhas;
    };
    // Each count would change if a character had a special meaning. With % as a wildcard, "50%"
    // would also find "Banco 500 Oeste" and "%" all three banks. "oeste" finds two because case is
    // ignored, and "banco 50" finds only the name in which those words stand together. The last
    // text would match each row if its quote ended the SQL string.
    for (const Caso& c : {Caso{"d'oeste", 1}, Caso{"50%", 1}, Caso{"%", 1}, Caso{"banco 50", 1}, Caso{"oeste", 2},
                          Caso{"x'); delete", 1}, Caso{"' or '1'='1", 0}}) {
      // Emptied first so that each text is searched alone and not added to the one before.
      f.ui().edtPesquisaSimples->clear();
      Teclar(*f.ui().edtPesquisaSimples, QString::fromUtf8(c.texto));
      EXPECT_EQ(f.DSPesquisa->DataSet()->RecordCount(), c.linhas) << c.texto;
    }
    EXPECT_EQ(grade->ColunaDoCampo("boleto_clientesecret"), -1);
    f.ui().edtPesquisaSimples->clear();
    Foto(f, "banco-pesquisa");
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  app::kit::TDBLookupComboBoxC combo;
  // Escape leaves the search without a choice, and that is returned as 0.
  EXPECT_EQ(TFuncoesModuloBanco::Pesquisa(combo), 0);
  EXPECT_EQ(Contagem("select count(*) from banco"), 3);
}

// The key to the focused widget of the window, as the keyboard sends it.
void Tecla(QWidget& janela, Qt::Key tecla) {
  // Without a focused widget, or with the focus in another window, the key goes to the window
  // itself, so it cannot land in a form other than the one meant.
  QWidget* f = QApplication::focusWidget();
  QTest::keyClick(f != nullptr && f->window() == &janela ? f : &janela, tecla);
}

// A bank by keys alone: the list's F1; each field typed and left with Enter,
// which never presses the "..." beside "Cidade" (no search opens) and goes
// round from the last field to the first; F9 saves; the list's F4, the name
// typed and one Enter choose it; F2 opens it, F10 leaves it; F9 leaves the list.
TEST_F(CadastroBanco, ABankEnteredAndFoundByKeysAlone) {
  int pesquisasCidade = 0;
  // Stands in for the city search: it counts the calls and returns 0. It refers to a local
  // variable of this test.
  TFuncoesModuloBanco::PesquisaCidade = [&](app::kit::TDBLookupComboBoxC&) {
    ++pesquisasCidade;
    return 0LL;
  };
  // Keyed by object name. Fields that are not listed are left with Enter alone, so they keep their
  // initial values.
  const std::map<std::string, QString> valores = {
      {"edNomeBanco", "Banco do Teclado"}, {"edNumBanco", "237"}, {"edDigBanco", "2"},  {"edAgencia", "1234"},
      {"edNumConta", "5678"},              {"edDigConta", "9"},   {"edNossoNumero", "1"}, {"edCarteira", "09"},
      {"edVariacao", "19"}};
  std::vector<std::string> ordem;
  acoes.push_back([&](QWidget& lista) {
    QApplication::setActiveWindow(&lista);
    // The actions nest: F1 opens the form, whose action runs to its end before F4 is sent. F4 in
    // turn brings the search, F2 the second form, and F9 closes the list. The order of these keys
    // must match the order of the actions queued below.
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F4, Qt::Key_F2, Qt::Key_F9}) Tecla(lista, k);
  });
  acoes.push_back([&](QWidget& f) {
    QApplication::setActiveWindow(&f);
    (void)QTest::qWaitForWindowActive(&f);
    // The loop normally ends when the focus is back on the first field. The limit of 80 only stops
    // it if Enter never gets there.
    for (int i = 0; i < 80; ++i) {
      QWidget* campo = QApplication::focusWidget();
      ASSERT_NE(campo, nullptr);
      ASSERT_EQ(campo->window(), &f) << "Enter left the window after " << ::testing::PrintToString(ordem);
      const std::string nome = campo->objectName().toStdString();
      // Tested before the name is added, so the first field appears once in ordem and is not typed
      // a second time.
      if (!ordem.empty() && nome == ordem.front()) break;
      ordem.push_back(nome);
      if (valores.count(nome)) Teclar(*campo, valores.at(nome));
      QTest::keyClick(campo, Qt::Key_Return);
    }
    Foto(f, "banco-pelo-teclado");
    Tecla(f, Qt::Key_F9);
  });
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    QApplication::setActiveWindow(&f);
    EXPECT_TRUE(f.ui().edtPesquisaSimples->hasFocus());
    Teclar(*f.ui().edtPesquisaSimples, "Banco do Tec");
    QTest::keyClick(f.ui().edtPesquisaSimples, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible()) << "one Enter chooses";
  });
  std::string nomeAlterado;
  acoes.push_back([&](QWidget& f) {
    QApplication::setActiveWindow(&f);
    // The text is read before F10 closes the form; it shows which bank the list stood on after the
    // search.
    nomeAlterado = Filho<TDBEditC>(f, "edNomeBanco").text().toStdString();
    Tecla(f, Qt::Key_F10);
  });
  TFuncoesModuloBanco::CriarDM().ChamaLista();
  // Taken out before the first ASSERT below, which could leave the test early; the hook would
  // otherwise outlive the counter it refers to.
  TFuncoesModuloBanco::PesquisaCidade = nullptr;
  EXPECT_EQ(janelas, (std::vector<std::string>{"FListaBanco", "FCadastroBanco", "FPesquisaBanco", "FCadastroBanco"}));
  EXPECT_EQ(pesquisasCidade, 0) << "Enter opened the city's search";
  // Guards the checks below against a loop that broke off after a few fields.
  ASSERT_GE(ordem.size(), 20u);
  EXPECT_EQ(ordem.front(), "edNomeBanco");
  const auto cep = std::find(ordem.begin(), ordem.end(), "edCep");
  ASSERT_NE(cep, ordem.end());
  // Tab stops at btnPesquisaCidade between these two, as the CEP test shows, while Enter passes
  // over it.
  EXPECT_EQ(std::vector<std::string>(cep, cep + 3), (std::vector<std::string>{"edCep", "dlCidade", "edTelefone"}))
      << "from the city Enter goes on to the phone";
  EXPECT_EQ(std::count(ordem.begin(), ordem.end(), "chktipo"), 1);
  // "is not true" accepts both false and null, so a box that was never touched passes either way.
  EXPECT_EQ(Contagem("select count(*) from banco where nomebanco = 'Banco do Teclado' and numbanco = '237' and "
                     "tipoboleto is not true"),
            1)
      << "saved, and Enter changed no check box";
  EXPECT_EQ(nomeAlterado, "Banco do Teclado") << "the search chose the new bank";
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Operação realizada com sucesso!", "Operação Cancelada Com Sucesso!"}))
      << "F9, then F10";
}

// "Sequência Remessa" is counted by the remittance as a number: anything else
// pasted there is refused at the save, once, in Portuguese, naming the field,
// before anything reaches the database; digits (leading zeros too) are kept.
TEST_F(CadastroBanco, SequenciaRemessaSoComNumeros) {
  struct Caso {
    const char* colado;
    bool aceito;
  };
  const Caso casos[] = {{"12a", false}, {"1.5", false}, {"1,5", false}, {"7 8", false}, {"0007", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colado);
    // The cases use the same bank number, agency and account, so an accepted row left in place
    // would make the next one a duplicate and spoil the counts.
    conn().ExecuteRaw("delete from banco");
    programa.alerta.Limpar();
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Preencher(f, {"Banco Remessa", "237", "3390", "12345"});
      auto& sequencia = Filho<TDBEditC>(f, "edSeqRemessa");
      Colar(sequencia, c.colado);
      f.ui().BtnConfirmar->click();
      if (c.aceito) {
        EXPECT_FALSE(f.isVisible()) << Mensagem();
        return;
      }
      EXPECT_TRUE(f.isVisible());
      // The whole list is compared, so a second message, for example one from the database, would
      // fail the test too.
      EXPECT_EQ(programa.alerta.Mensagens(),
                std::vector<std::string>{"Sequência Remessa: informe somente números (\"" + std::string(c.colado) +
                                         "\")."});
      EXPECT_EQ(QApplication::focusWidget(), &sequencia);
      EXPECT_EQ(Contagem("select count(*) from banco"), 0);
      f.ui().BtnCancelar->click();
    });
    TFuncoesModuloBanco::Novo(nullptr);
    EXPECT_EQ(Contagem("select count(*) from banco"), c.aceito ? 1 : 0);
    if (c.aceito) {
      // The zeros in front remain, so the value is kept as the text that was entered and not
      // turned into 7.
      EXPECT_EQ(Coluna("seqremessa", Contagem("select max(codbanco) from banco")), "0007");
    }
  }
  // Empty is valid because the field is optional. The sixteen nines are refused although they are
  // all digits, so length counts as well.
  EXPECT_TRUE(TFuncoesModuloBanco::SequenciaRemessaValida(""));
  EXPECT_FALSE(TFuncoesModuloBanco::SequenciaRemessaValida(std::string(16, '9')));
}

TEST_F(CadastroBanco, TextsTheFieldsCannotTakeAreRefusedAtTheEdit) {
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Preencher(f, {"Banco Teimoso", "001", "0004", "4444"});
    auto& nome = Filho<TDBEditC>(f, "edNomeBanco");
    EXPECT_EQ(nome.LimiteCaracteres(), 80);
    Digitar(nome, QString(81, 'N'));
    // An upper bound only: the test does not fix whether the excess character is dropped or the
    // text is handled in some other way.
    EXPECT_LE(nome.text().size(), 80) << "the edit takes at most the column's size";
    // A valid name is put back so that the refusals below can come only from the CNAB field.
    Digitar(nome, "Banco Teimoso");
    auto& cnab = Filho<TDBEditC>(f, "edCnab");
    Digitar(cnab, "4a0b0");
    EXPECT_EQ(cnab.text(), "400") << "typed letters never appear";
    // The first text ends in the letter O, not a zero. The second is all digits, but its value is
    // beyond the largest 32-bit integer, 2147483647. Pasting brings in what typing would have
    // filtered.
    for (const char* colado : {"24O", "99999999999"}) {
      Colar(cnab, colado);
      f.ui().BtnConfirmar->click();
      EXPECT_TRUE(f.isVisible()) << colado;
      // Searching from position 0 backwards finds the label only at the start of the message.
      EXPECT_NE(Mensagem().rfind("CNAB: ", 0), std::string::npos) << Mensagem();
    }
    EXPECT_EQ(Contagem("select count(*) from banco"), 0);
    f.ui().BtnCancelar->click();
  });
  TFuncoesModuloBanco::Novo(nullptr);
  EXPECT_EQ(Contagem("select count(*) from banco"), 0);
}

}  // namespace
