// The login window, the main window and the issuing-company form against a
// fresh company database of the private cluster, under the offscreen platform.
// Every new window is saved as a PNG in test-tmp/app to be looked at.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AplicacaoQt.h"
#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/TFEmitente.h"
#include "app/TFLogin.h"
#include "app/TFPrincipal.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncionarios.h"
#include "app/shell/TPrimeiroAdministrador.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/fiscal/ValidadorDocumento.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "registers/regimetributario/TFuncoesModuloRegime_Tributario.h"
#include "ui_TFEmitente.h"
#include "ui_TFLogin.h"
#include "ui_TFPrincipal.h"

namespace {

// SetUp hands this password to the program through the environment and the tests type it. The
// refused try "primeira-senha-9" differs from it in letter case alone, so change the two together.
constexpr const char* kSenhaAdmin = "Primeira-Senha-9";

// Returns the shared application object and sets the display name again on each call, so the name
// holds whichever test created the object first.
QApplication& Aplicacao() {
  QApplication& a = testsupport::AplicacaoQt();
  QApplication::setApplicationDisplayName("Fretix CT-e");
  return a;
}

// Runs the pending events before the grab, so that layouts and repaints already requested are in
// the picture. A failed save ends this helper alone; the calling test goes on and is reported as
// failed.
void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "app";
  std::filesystem::create_directories(pasta);
  QApplication::processEvents();
  ASSERT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

// Runs f on the modal window that the next exec() shows.
void NaJanelaModal(std::function<void(QWidget&)> f) {
  // A zero timer fires when an event loop next runs. Call this helper before the statement that
  // opens the window: exec() starts its own loop and f runs inside it. f has to close the window,
  // or exec() never returns, and whatever f captures by reference must live until then.
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    f(*w);
  });
}

// Gives each test a temporary program folder, a recording alert, a server connection and an
// arquivo.ini that names the suite's database. The connection object, the logged-in employee, the
// hooks and the environment variable belong to the whole process, so whatever a test changes there
// must be put back before the next one.
class LoginPrincipalTest : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    // The base class goes first, because EscreverIni asks it for the database name. The folder
    // comes next, because EscreverIni writes into it.
    DbTestSuite::SetUp();
    Aplicacao();
    programa_ = std::make_unique<testsupport::ProgramaTemporario>("login");
    // The final 1 overwrites a value inherited from the environment, so kSenhaAdmin is the one in
    // force.
    setenv(app::TPrimeiroAdministrador::kVariavel, kSenhaAdmin, 1);
    EscreverIni("");
    // Reaches the server only. The company's database is opened later by AtivarDB, called from
    // Ativar or by a confirmed login.
    app::TConexaoPrincipal::Instancia().ConectarServidor(app::TConfiguracaoBanco::LerDoPrograma());
    // Without this hook, activating a company that has no issuer opens no form. A modal form
    // opened here would wait for a click that nobody gives.
    app::TAtivacaoEmpresa::ChamaEmitente = nullptr;
  }
  void TearDown() override {
    app::TAtivacaoEmpresa::ChamaEmitente = nullptr;
    // Disconnects while the suite's database and the program folder are still in place; both are
    // taken down after this.
    app::TConexaoPrincipal::Instancia().Desconectar();
    app::TConexaoPrincipal::Instancia().FuncionarioLogado() = {};
    unsetenv(app::TPrimeiroAdministrador::kVariavel);
    programa_.reset();
    DbTestSuite::TearDown();
  }
  // arquivo.ini preselecting the suite's database, with extra lines for [bd].
  void EscreverIni(const std::string& bd) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the next reader finds it whole. Each call replaces the file: a text of
    // "usuario=admin\nsenha=\n" gives [bd], nome, usuario and an empty senha, with nothing left
    // from the call before.
    std::ofstream(programa_->pasta() / "arquivo.ini") << "[bd]\nnome=" << database().name() << "\n" << bd;
  }
  // Activates the suite's database as a login would (schema, configuration).
  // and makes sure the first administrator exists.
  void Ativar() {
    // A failure here leaves Ativar but not the test that called it. The result of the creation
    // that follows is dropped on purpose, since false is the normal answer when the users' table
    // already has a row.
    ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name()));
    (void)app::TPrimeiroAdministrador::CriarSeNecessario(app::GetConn(), kSenhaAdmin);
  }
  // Logs in by hand; true when the window closed with OK.
  bool Entrar(app::TFLogin& login, const QString& usuario, const QString& senha) {
    // The texts are set directly, with no key or focus events, so this tests the confirmation and
    // not the keyboard. click() runs the handler before returning, so result() is settled. A
    // window that stays open also gives false, because result() is still 0; tests that care about
    // the difference check isVisible().
    login.ui().EdtUsuario->setText(usuario);
    login.ui().EdtSenha->setText(senha);
    login.ui().BtnConfirmar->click();
    return login.result() == QDialog::Accepted;
  }
  // Held by pointer so that it can be built after the base SetUp and destroyed before the base
  // TearDown. Its alert collects the messages shown and hands out the answers queued with
  // Responder.
  std::unique_ptr<testsupport::ProgramaTemporario> programa_;
};

TEST_F(LoginPrincipalTest, FirstAdministratorOnlyWithTheSettingAndOnlyInAnEmptyTable) {
  Ativar();
  // Ativar has already created the administrator, so the tables are emptied to reach the state in
  // which a first administrator may be made.
  auto& c = app::GetConn();
  (void)c.Execute("delete from historicoregistro");
  (void)c.Execute("delete from funcionario");
  EXPECT_FALSE(app::TPrimeiroAdministrador::CriarSeNecessario(c, ""));
  EXPECT_EQ(c.Execute("select count(*) from funcionario").field(0, 0).AsInt64(), 0);
  EXPECT_TRUE(app::TPrimeiroAdministrador::CriarSeNecessario(c, kSenhaAdmin));
  // With a row present nothing is created, whatever the password. The single row read below
  // confirms that "outra" left no trace.
  EXPECT_FALSE(app::TPrimeiroAdministrador::CriarSeNecessario(c, "outra"));
  const auto r = c.Execute("select usuario, senha, administrador from funcionario");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), "admin");
  // The column must hold a hash and not the typed password.
  EXPECT_TRUE(platform::crypto::PasswordHash::IsHash(r.field(0, 1).AsText()));
  EXPECT_TRUE(r.field(0, 2).AsBool());
}

TEST_F(LoginPrincipalTest, ManualLoginChecksUserNameCaseAndPassword) {
  Ativar();
  // Her password in the table below is the right one, so that her refusal comes from the inativo
  // flag set next and not from a mismatch.
  const int inativa = app::TFuncionarios::CriarFuncionario(app::GetConn(), "Carla", "carla", "Outra-Senha-7", false);
  (void)app::GetConn().Execute("update funcionario set inativo = true where codfuncionario = :c", {{"c", inativa}});
  constexpr const char* kIncorreto = "Senha ou Usuário incorreto, por favor tente novamente.";
  struct Caso {
    const char* usuario;
    const char* senha;
    bool entra;
    const char* mensagem;
    bool limpa;  // the password is emptied after the message (the user name always stays)
  } casos[] = {{"admin", kSenhaAdmin, true, "", false},
               {"Admin", kSenhaAdmin, false, kIncorreto, true},
               {"ADMIN", kSenhaAdmin, false, kIncorreto, true},
               {"admin", "primeira-senha-9", false, kIncorreto, true},
               {"carla", "Outra-Senha-7", false, "Usuário inativo.", true},
               {"", "", false, "Usuário não informado", false},
               {"  ", kSenhaAdmin, false, "Usuário não informado", false},
               {"admin", "", false, "Senha não informada", false}};
  bool fotografado = false;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.usuario + std::string(" / ") + caso.senha);
    // The alert accumulates messages, and the checks below compare its whole list with a single
    // text.
    programa_->alerta.Limpar();
    // The first case logs the administrator in and the connection object would keep him, so the
    // later checks for employee code 0 need this reset.
    app::TConexaoPrincipal::Instancia().FuncionarioLogado() = {};
    app::TFLogin login;
    login.show();
    // The show handler lists the companies.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
    if (!fotografado) {
      Foto(login, "login");
      fotografado = true;
    }
    // The preselected company comes from the nome line that SetUp wrote in arquivo.ini.
    EXPECT_EQ(login.ui().DBLookupComboBox1->KeyValue().toString().toStdString(), database().name());
    // The file has no usuario or senha here, so the automatic login must not be armed; it would
    // confirm in the middle of a case.
    EXPECT_FALSE(login.Timer1().isActive());
    EXPECT_EQ(Entrar(login, caso.usuario, caso.senha), caso.entra);
    if (caso.entra) {
      EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().usuario, "admin");
      EXPECT_TRUE(programa_->alerta.Mensagens().empty());
    } else {
      EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{caso.mensagem});
      EXPECT_EQ(login.ui().EdtUsuario->text(), QString(caso.usuario));
      // The field is empty either because the window cleared it or because nothing was typed. For
      // the user name of two blanks neither holds, so the typed password must still be there.
      EXPECT_EQ(login.ui().EdtSenha->text().isEmpty(), caso.limpa || !*caso.senha);
      EXPECT_TRUE(login.isVisible());
      EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario, 0);
    }
  }
}

TEST_F(LoginPrincipalTest, FiveFailedLoginsInARowMakeTheNextTryWait) {
  using namespace std::chrono_literals;
  app::TFLogin login;
  // A clock moved by hand: the window reads agora by reference, so the thirty-second wait is
  // tested without sleeping.
  std::chrono::steady_clock::time_point agora{};
  // Set before the first try, so that the failures and the wait are measured on the same clock.
  login.Tentativas().DefinirRelogio([&] { return agora; });
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  const std::string incorreto = "Senha ou Usuário incorreto, por favor tente novamente.";
  const std::string aguarde = "Senha ou Usuário incorreto. Aguarde 30 segundos para tentar novamente.";
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    programa_->alerta.Limpar();
    EXPECT_FALSE(Entrar(login, "admin", "errada-" + QString::number(i)));
    // Tries 1 to 4 give the plain refusal; the fifth already announces the wait.
    EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{i < 5 ? incorreto : aguarde});
  }
  // During the wait the right password is not even checked.
  struct Tentativa {
    // Time added to the clock before the try, counted from the previous try and not from the fifth
    // failure.
    std::chrono::milliseconds depois;
    const char* mensagem;
  } tentativas[] = {{0ms, "Muitas tentativas sem sucesso. Aguarde 30 segundos para tentar novamente."},
                    {12s, "Muitas tentativas sem sucesso. Aguarde 18 segundos para tentar novamente."},
                    {17500ms, "Muitas tentativas sem sucesso. Aguarde 1 segundo para tentar novamente."}};
  for (const auto& t : tentativas) {
    SCOPED_TRACE(t.mensagem);
    // The steps add up to 0, 12 and 29.5 seconds after the fifth failure. The remainders are 30,
    // 18 and 0.5; the last is rounded up, so the message says 1 and uses the singular "segundo".
    agora += t.depois;
    programa_->alerta.Limpar();
    // The password is right on purpose: only the wait can refuse it.
    EXPECT_FALSE(Entrar(login, "admin", kSenhaAdmin));
    EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{t.mensagem});
    EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario, 0);
  }
  // 29.5 + 0.5 makes exactly 30 seconds, so the wait ends at the limit itself and not after it. It
  // also shows that the three tries made during the wait did not prolong it.
  agora += 500ms;
  programa_->alerta.Limpar();
  EXPECT_TRUE(Entrar(login, "admin", kSenhaAdmin)) << "thirty seconds after the fifth failure";
  EXPECT_TRUE(programa_->alerta.Mensagens().empty());
}

TEST_F(LoginPrincipalTest, TheWindowSaysWhenARemoteServersTlsIsNotVerified) {
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  EXPECT_FALSE(login.ui().LblAvisoTls->isVisible()) << "the test cluster is on this machine";
  // The configuration is filled by hand and passed straight to the window, so the remote case
  // needs no remote server.
  app::TConfiguracaoBanco remoto;
  remoto.host = "db.escritorio.com.br";
  remoto.sslmode = "disable";
  login.MostrarAvisoTls(remoto);
  EXPECT_TRUE(login.ui().LblAvisoTls->isVisible());
  EXPECT_EQ(login.ui().LblAvisoTls->text().toStdString(),
            "Conexão com o banco de dados em db.escritorio.com.br sem TLS verificado (sslmode=disable).");
  Foto(login, "login-aviso-tls");
  // Same window and same host, so the warning has to be taken away again and not merely left
  // unshown.
  remoto.sslmode = "verify-full";
  login.MostrarAvisoTls(remoto);
  EXPECT_FALSE(login.ui().LblAvisoTls->isVisible());
}

TEST_F(LoginPrincipalTest, EnterMovesToThePasswordAndConfirmsThere) {
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  // A widget has the focus only while its window is the active one, so hasFocus() below means
  // nothing until the activation has arrived.
  QApplication::setActiveWindow(&login);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
  // In a QDialog, Return in a line edit normally presses the default button. This makes the next
  // steps meaningful: the user field has to keep that from happening.
  EXPECT_TRUE(login.ui().BtnConfirmar->isDefault());
  login.ui().EdtUsuario->setFocus();
  QTest::keyClicks(login.ui().EdtUsuario, "admin");
  QTest::keyClick(login.ui().EdtUsuario, Qt::Key_Return);
  EXPECT_TRUE(programa_->alerta.Mensagens().empty()) << "Enter in the user field confirmed";
  EXPECT_TRUE(login.ui().EdtSenha->hasFocus()) << "Enter moves on to the password";
  // The password is still empty, so the "not informed" message is the sign that this Enter did
  // confirm.
  QTest::keyClick(login.ui().EdtSenha, Qt::Key_Return);
  EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{"Senha não informada"})
      << "Enter in the password (the last field) confirms";
  EXPECT_TRUE(login.isVisible());
  EXPECT_EQ(login.ui().EdtUsuario->text(), "admin") << "what was typed stays";
  EXPECT_TRUE(login.ui().EdtSenha->hasFocus()) << "the empty field takes the focus";
  QTest::keyClicks(login.ui().EdtSenha, kSenhaAdmin);
  Foto(login, "login-enter");
  QTest::keyClick(login.ui().EdtSenha, Qt::Key_Return);
  EXPECT_EQ(login.result(), QDialog::Accepted);
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().usuario, "admin");
}

// By keys alone: a refused password empties only the password, keeps the user
// name and waits in "Senha" for the next try.
TEST_F(LoginPrincipalTest, ARefusedPasswordKeepsTheUserByKeys) {
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  QApplication::setActiveWindow(&login);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
  // No setFocus() here: the window must put the cursor in the user field by itself.
  ASSERT_TRUE(login.ui().EdtUsuario->hasFocus());
  // Keys go to whatever holds the focus, as with a real keyboard. Naming the field would hide a
  // focus that went astray.
  QTest::keyClicks(QApplication::focusWidget(), "admin");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Stops the test here, since the remaining keys would otherwise land in the wrong field.
  ASSERT_EQ(QApplication::focusWidget(), login.ui().EdtSenha);
  QTest::keyClicks(QApplication::focusWidget(), "senha-errada");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(programa_->alerta.Mensagens(),
            std::vector<std::string>{"Senha ou Usuário incorreto, por favor tente novamente."});
  EXPECT_TRUE(login.isVisible());
  EXPECT_EQ(login.ui().EdtUsuario->text(), "admin");
  EXPECT_EQ(login.ui().EdtSenha->text(), "");
  // The next password is typed without a click or a Tab, so the focus must already be back in this
  // field.
  ASSERT_EQ(QApplication::focusWidget(), login.ui().EdtSenha);
  Foto(login, "login-senha-recusada");
  programa_->alerta.Limpar();
  QTest::keyClicks(QApplication::focusWidget(), kSenhaAdmin);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(programa_->alerta.Mensagens().empty());
  EXPECT_EQ(login.result(), QDialog::Accepted);
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().usuario, "admin");
}

TEST_F(LoginPrincipalTest, AutomaticLoginThreeSecondsAfterShowing) {
  // Written before the window is shown, because the stored credentials are read when it opens and
  // decide whether the timer starts.
  EscreverIni("usuario=admin\nsenha=" + std::string(kSenhaAdmin) + "\n");
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.Timer1().isActive(); }, 10000));
  // Text typed during the countdown. The automatic login uses the stored user all the same, which
  // is why the field reads "admin" at the end.
  login.ui().EdtUsuario->setText("digitado");
  // Half a second short of the three seconds, and the wait after it ends half a second past them;
  // the margins absorb a slow machine.
  QTest::qWait(2500);
  EXPECT_EQ(login.result(), 0) << "confirmed before three seconds";
  QTest::qWait(1000);
  EXPECT_EQ(login.result(), QDialog::Accepted);
  EXPECT_EQ(login.ui().EdtUsuario->text(), "admin");
  EXPECT_FALSE(login.Timer1().isActive());
}

TEST_F(LoginPrincipalTest, NoAutomaticLoginWithoutStoredPassword) {
  EscreverIni("usuario=admin\nsenha=\n");
  app::TFLogin login;
  login.show();
  // Waiting for the list matters: the timer starts only after it is read, so an earlier check
  // would find the timer stopped in any case.
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  EXPECT_FALSE(login.Timer1().isActive());
}

TEST_F(LoginPrincipalTest, WrongStoredCredentialsAlertOnceAndStopTheTimer) {
  EscreverIni("usuario=admin\nsenha=errada\n");
  app::TFLogin login;
  login.show();
  // The timer starts once the company list is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.Timer1().isActive(); }, 10000));
  // Long enough for one firing. The single message and the stopped timer together show that the
  // refused login is not tried again.
  QTest::qWait(3300);
  EXPECT_EQ(programa_->alerta.Mensagens().size(), 1u);
  EXPECT_FALSE(login.Timer1().isActive());
  EXPECT_TRUE(login.isVisible());
}

TEST_F(LoginPrincipalTest, ConfirmWithoutACompanyActivatesNoDatabase) {
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  // An invalid QVariant stands for no selection and undoes the company preselected from
  // arquivo.ini.
  login.ui().DBLookupComboBox1->SetKeyValue(QVariant());
  programa_->alerta.Limpar();
  EXPECT_FALSE(Entrar(login, "admin", kSenhaAdmin));
  // The connection is on the server's default database "postgres" and not on a company's.
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().Parametros().database, "postgres");
  // A database without the users' table judged no password: the clerk reads
  // once what the database refused, never a wrong password.
  EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{app::TErroBanco::kRecusado});
}

TEST_F(LoginPrincipalTest, CancelClosesWithoutLoggingIn) {
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  login.ui().BtnCancelar->click();
  EXPECT_EQ(login.result(), QDialog::Rejected);
  EXPECT_FALSE(login.ServidorInacessivel());
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario, 0);
}

TEST_F(LoginPrincipalTest, MainWindowCaptionAndMenu) {
  Ativar();
  // Logs in without the window, because the caption checked below needs a logged-in user. In the
  // insert that follows, the doubled quote is SQL's way of writing one, hence the single quote in
  // the expected title.
  ASSERT_TRUE(app::TFuncionarios::Login("admin", kSenhaAdmin));
  (void)app::GetConn().Execute("delete from emitente");
  (void)app::GetConn().Execute("insert into emitente (razaosocial) values ('Transportes D''Ávila Ltda')");
  // The issuer was replaced directly in the table, so the configuration is read again before the
  // main window composes its caption.
  app::TAtivacaoEmpresa::AbreConfiguracao();
  app::TFPrincipal janela;
  janela.show();
  Foto(janela, "principal");
  const auto& p = app::TConexaoPrincipal::Instancia().Parametros();
  EXPECT_EQ(janela.windowTitle().toStdString(), "Fretix CT-e - Versão: 47 - Usuário: Administrador - Empresa: "
                                                "Transportes D'Ávila Ltda - IP: " + p.host);
  // The same number appears in the caption above; both expectations follow the program's version.
  EXPECT_EQ(janela.Versao, 47);
  // Entries whose modules are not in the program yet are there, disabled.
  for (const char* nome : {"Cidade1", "CFOP1", "ModeloSerie1", "RTClassificacao1", "RTAtualizarTabelas1",
                           "PlanodeContas1", "GerarPDFporParticipante1", "ParametrosdoSistema1"}) {
    // Looked up by object name. A renamed or removed entry gives null, and the assertion stops
    // before it is used.
    auto* acao = janela.findChild<QAction*>(nome);
    ASSERT_NE(acao, nullptr) << nome;
    EXPECT_FALSE(acao->isEnabled()) << nome;
  }
  EXPECT_TRUE(janela.ui().Emitente1->isEnabled());
  EXPECT_TRUE(janela.ui().Sair1->isEnabled());
  EXPECT_TRUE(janela.ui().BtnBackup->isEnabled());
  EXPECT_FALSE(janela.ui().BtnCTe->isEnabled());
  // Answers "no" to the closing question in advance, so the window stays open, makes no backup and
  // is simply destroyed at the end of the test.
  programa_->alerta.Responder(false);
  janela.close();
}

// A newer program updated this company: a station of this one left open
// opens no window from the main window and says why; the login does not open
// the company and stays, saying the same.
TEST_F(LoginPrincipalTest, ACompanyANewerProgramUpdatedIsNotWorkedOn) {
  Ativar();
  ASSERT_TRUE(app::TFuncionarios::Login("admin", kSenhaAdmin));
  const int programa = app::TAtualizacaoBanco::VersaoDoPrograma();
  // The expected text is built by the program's own function, so the test fixes when the warning
  // appears and which versions it names, not its wording.
  const std::string aviso = app::TAtualizacaoBanco::AvisoBancoMaisNovo(programa + 1, programa);
  int abertas = 0;
  // The command table is shared by the whole process, so the entry replaced below has to be
  // restored.
  auto& comandos = app::TFPrincipal::Comandos();
  // The optional tells "no entry" from "an entry": a missing one must be erased afterwards, not
  // left behind as an empty function.
  const auto antes = comandos.find("BtnParticipante") != comandos.end()
                         ? std::optional<std::function<void()>>(comandos["BtnParticipante"])
                         : std::nullopt;
  // Captures a local by reference, so the entry must be gone before this test returns.
  comandos["BtnParticipante"] = [&abertas] { ++abertas; };
  {
    app::TFPrincipal janela;
    janela.show();
    // The control click: it proves that the button reaches the command, so the unchanged count
    // after the version is raised means a refusal.
    janela.ui().BtnParticipante->click();
    EXPECT_EQ(abertas, 1) << "up to date, the command runs";
    (void)app::GetConn().Execute("update configuracao set versaobanco = :v", {{"v", std::to_string(programa + 1)}});
    programa_->alerta.Limpar();
    janela.ui().BtnParticipante->click();
    // The window was already open when the version was raised, so the check is made at the click
    // and not only at login.
    EXPECT_EQ(abertas, 1) << "the window opened on a newer program's database";
    EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{aviso});
    programa_->alerta.Responder(false);
    janela.close();
  }
  if (antes) comandos["BtnParticipante"] = *antes;
  else comandos.erase("BtnParticipante");

  // The administrator logged in at the start is cleared, or the final check for code 0 would fail
  // for the wrong reason.
  app::TConexaoPrincipal::Instancia().FuncionarioLogado() = {};
  programa_->alerta.Limpar();
  app::TFLogin login;
  login.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.ui().DBLookupComboBox1->count() > 0; }, 10000));
  EXPECT_FALSE(Entrar(login, "admin", kSenhaAdmin));
  EXPECT_NE(login.result(), QDialog::Accepted);
  const auto msgs = programa_->alerta.Mensagens();
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), aviso), msgs.end()) << ::testing::PrintToString(msgs);
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario, 0) << "somebody was let in";
  // The refused login must leave the version as the newer program wrote it.
  EXPECT_EQ(app::TAtualizacaoBanco::VersaoAtual(app::GetConn()), programa + 1);
  Foto(login, "login-banco-mais-novo");
}

TEST_F(LoginPrincipalTest, ClosingFollowsTheTwoBackupFlags) {
  Ativar();
  ASSERT_TRUE(app::TFuncionarios::Login("admin", kSenhaAdmin));
  int copias = 0;
  // The backup hook is static. The old one is kept and put back at the end, because the
  // replacement refers to a local counter.
  const auto anterior = app::TFPrincipal::EfetuaCopiaSeguranca;
  app::TFPrincipal::EfetuaCopiaSeguranca = [&copias] { ++copias; };
  struct Caso {
    // The first two fields are the company's backup flags; fecha, copias and perguntas are what
    // closing must then give: whether the window closes, the backups made and the questions shown.
    // With automatica set, one "yes" is enough: closed, 1 backup, 1 question.
    bool automatica, naoEfetuar;
    std::vector<bool> respostas;  // to "fechar?" and then to "cópia?"
    bool fecha;
    int copias;
    std::size_t perguntas;
  } casos[] = {
      {false, false, {false}, false, 0, 1},       // "Não": stays open, nothing else
      {true, false, {true}, true, 1, 1},          // automatic: no second question
      {true, true, {true}, true, 1, 1},           // automatic wins over "não efetuar"
      {false, false, {true, true}, true, 1, 2},   // asked, "Sim"
      {false, false, {true, false}, true, 0, 2},  // asked, "Não"
      {false, true, {true}, true, 0, 1},          // never asked
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.automatica) + std::to_string(caso.naoEfetuar) +
                 std::to_string(caso.respostas.size()));
    // The saved form settings are deleted for each case, so that a row found after closing was
    // written by this window.
    auto& c = app::GetConn();
    (void)c.Execute("delete from configuracaoformulariolistas");
    (void)c.Execute("delete from configuracaoformulario");
    (void)c.Execute("update configuracao set copiasegurancaautomatica = :a, naoefetuarcopia = :n",
                    {{"a", caso.automatica}, {"n", caso.naoEfetuar}});
    copias = 0;
    programa_->alerta.Limpar();
    // Answers are queued before close(), in the order of the questions: first whether to close,
    // then whether to copy.
    for (bool r : caso.respostas) programa_->alerta.Responder(r);
    app::TFPrincipal janela;
    janela.show();
    // An arbitrary mark, looked for again in the saved row.
    janela.CodigoUltimaOrdenacao = 7;
    QTest::qWait(10);
    // close() returns false when the window refuses the close event, which is how "Não" shows up
    // here.
    EXPECT_EQ(janela.close(), caso.fecha);
    EXPECT_EQ(copias, caso.copias);
    EXPECT_EQ(programa_->alerta.Mensagens().size(), caso.perguntas);
    const auto salvo = c.Execute("select codigoultimaordenacao from configuracaoformulario where formulario = 'TFPrincipal'");
    // The settings are saved only by a window that really closes: a refused closing leaves no row.
    ASSERT_EQ(salvo.rowCount(), caso.fecha ? 1 : 0);
    if (caso.fecha) {
      EXPECT_EQ(salvo.field(0, 0).AsInt32(), 7);
    }
  }
  app::TFPrincipal::EfetuaCopiaSeguranca = anterior;
}

TEST_F(LoginPrincipalTest, ReformTableUpdateWithoutSerialNumberNeverShowsTheLoadingWindow) {
  Ativar();
  // Blanks alone must count as no serial number, just like an empty text.
  app::TFPrincipal::LerNumeroSerieCertificado = [] { return std::string("  "); };
  bool chamado = false;
  // The assignment is intended: it records the call and returns true, the value of a successful
  // update.
  app::TFPrincipal::AtualizarTabelasReforma = [&chamado](const std::string&, std::string&) { return chamado = true; };
  app::TFPrincipal janela;
  programa_->alerta.Limpar();
  EXPECT_TRUE(janela.ui().RTAtualizarTabelas1->isEnabled());
  janela.RTAtualizarTabelas1Click();
  // The hooks are static and one refers to a local, so they are cleared right after the click,
  // before a check can end the test early.
  app::TFPrincipal::LerNumeroSerieCertificado = nullptr;
  app::TFPrincipal::AtualizarTabelasReforma = nullptr;
  EXPECT_FALSE(chamado);
  const auto eventos = programa_->alerta.Eventos();
  // Exactly one event, the alert itself, so the loading window was neither opened nor closed.
  ASSERT_EQ(eventos.size(), 1u);
  // rfind with position 0 tests only the beginning of the text; what follows the line break is
  // left free.
  EXPECT_EQ(eventos[0].rfind("alerta 2: Número de série do certificado não configurado.\r\n", 0), 0u) << eventos[0];
}

// --- issuing-company form -------------------------------------------------

class EmitenteTest : public LoginPrincipalTest {
 protected:
  // Starts each test with an active company, no issuer and two cities. Ativar runs while the hook
  // that opens the form is still null, so nothing modal appears here; the tests open the form
  // themselves.
  void SetUp() override {
    LoginPrincipalTest::SetUp();
    Ativar();
    auto& c = app::GetConn();
    (void)c.Execute("delete from emitente");
    (void)c.Execute("delete from cidade");
    (void)c.Execute("insert into cidade (nomecidade, uf) values ('Curitiba', 'PR'), ('Araucária', 'PR')");
    // The tables were changed directly, so the issuer's data set is read again and starts out
    // empty.
    app::TAtivacaoEmpresa::AbreConfiguracao();
    // The registers reach the form as the program's start hands them over.
    app::TFEmitente::ListaCidade = registers::TFuncoesModuloCidade::Lista;
    app::TFEmitente::ListaRegimeTributario = registers::TFuncoesModuloRegime_Tributario::Lista;
    app::TFEmitente::PesquisaCidade = [](app::kit::TDBLookupComboBoxC& combo) {
      (void)registers::TFuncoesModuloCidade::Pesquisa(combo);
    };
    app::TFEmitente::PesquisaRegimeTributario = [](app::kit::TDBLookupComboBoxC& combo) {
      (void)registers::TFuncoesModuloRegime_Tributario::Pesquisa(combo);
    };
    app::TFEmitente::ValidaDocumentoCampo = registers::TFuncoesDocumentos::ValidaDocumentoCampo;
  }
  // These hooks are static and would otherwise stay set for the next test.
  void TearDown() override {
    app::TFEmitente::ListaCidade = nullptr;
    app::TFEmitente::ListaRegimeTributario = nullptr;
    app::TFEmitente::PesquisaCidade = nullptr;
    app::TFEmitente::PesquisaRegimeTributario = nullptr;
    app::TFEmitente::ValidaDocumentoCampo = nullptr;
    LoginPrincipalTest::TearDown();
  }
  // Fills every required field of the open form with valid values.
  static void Preencher(app::TFEmitente& f) {
    auto& ui = f.ui();
    // Fields not listed stay as they are, the fax among them. Telephone and CNPJ are given as bare
    // digits, so tests can see the form lay them out.
    const std::pair<app::kit::TDBEditC*, const char*> valores[] = {
        {ui.DBEditC1, "Transportes Serra Azul Ltda"}, {ui.DBEditC2, "Serra Azul"}, {ui.DBEditC3, "Rua das Flores"},
        {ui.DBEditC4, "100"}, {ui.DBEditC6, "Centro"}, {ui.DBEditC7, "80000-000"}, {ui.DBEditC8, "4133334444"},
        {ui.DBEditC11, "Maria"}, {ui.DBEditC14, "11222333000181"}};
    for (const auto& [controle, valor] : valores) {
      // Moving the focus makes the previous field run what it does on leaving, as when a user
      // fills the form.
      controle->setFocus();
      controle->setText(QString::fromUtf8(valor));
      (void)controle->GravarNoCampo();
    }
    // The first city in the list, which is "Araucária - PR" with the rows of SetUp.
    ui.DBLookupComboBoxC1->setCurrentIndex(0);
    (void)ui.DBLookupComboBoxC1->GravarNoCampo();
  }
};

TEST_F(EmitenteTest, CompanyWithoutIssuerOpensTheFormAtActivationAndConfirmInserts) {
  auto& c = app::GetConn();
  // Works out the next number without using it up. A sequence at 1 not yet called gives 1; at 1
  // and already called it gives 2. The row saved below must carry this number, so opening and
  // confirming the form spends no other.
  const long long proxima =
      c.Execute("select last_value + case when is_called then 1 else 0 end from emitente_codemitente_seq")
          .field(0, 0)
          .AsInt64();
  app::TAtivacaoEmpresa::ChamaEmitente = [] { app::TFEmitente::ChamaEmitente(); };
  // Queued before Ativar, which returns only after the form has been closed.
  NaJanelaModal([](QWidget& w) {
    // A cast to a reference throws if another window is on top, instead of going on with a null
    // pointer.
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    Foto(f, "emitente");
    EXPECT_EQ(f.windowTitle(), "Emitente");
    EXPECT_EQ(f.ui().DBLookupComboBoxC1->count(), 2);
    // Araucária was inserted second and is listed first, so the list is sorted by name and not by
    // insertion.
    EXPECT_EQ(f.ui().DBLookupComboBoxC1->itemText(0), "Araucária - PR");
    EXPECT_TRUE(f.ui().btnPesquisaCidade->isEnabled());
    EXPECT_TRUE(f.ui().btnPesquisaRegimeTributario->isEnabled());
    Preencher(f);
    f.ui().BtnConfirmar->click();
  });
  Ativar();
  EXPECT_EQ(programa_->alerta.Mensagens().back(), "Operação realizada com sucesso!");
  const auto r = c.Execute("select codemitente, razaosocial, cnpjcpf, telefone, fax from emitente");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsInt64(), proxima);
  EXPECT_EQ(r.field(0, 1).AsText(), "Transportes Serra Azul Ltda");
  // Document and telephone are stored laid out: 11222333000181 becomes 11.222.333/0001-81.
  EXPECT_EQ(r.field(0, 2).AsText(), "11.222.333/0001-81");
  EXPECT_EQ(r.field(0, 3).AsText(), "(41)3333-4444");
  EXPECT_EQ(r.field(0, 4).AsText(), "");
  // Saved without a tax regime (optional), it stays the company's issuer: the
  // next activation neither opens the form nor starts a second row.
  int aberturas = 0;
  // From here on the hook only counts, so a form that should not open shows up as a number and
  // does not block the test.
  app::TAtivacaoEmpresa::ChamaEmitente = [&aberturas] { ++aberturas; };
  Ativar();
  EXPECT_EQ(aberturas, 0);
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().TabEmitente().RecordCount(), 1);
}

TEST_F(EmitenteTest, MissingTelephoneKeepsTheFormOpen) {
  NaJanelaModal([this](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    Preencher(f);
    f.ui().DBEditC8->setFocus();
    f.ui().DBEditC8->clear();
    (void)f.ui().DBEditC8->GravarNoCampo();
    f.ui().BtnConfirmar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(programa_->alerta.Mensagens().back(), "Telefone Não Informado");
    // The form is still open after the refusal; without this click ChamaEmitente below would never
    // return.
    f.ui().BtnCancelar->click();
  });
  app::TFEmitente::ChamaEmitente();
  EXPECT_EQ(app::GetConn().Execute("select count(*) from emitente").field(0, 0).AsInt64(), 0);
}

TEST_F(EmitenteTest, CancelKeepsTheStoredName) {
  (void)app::GetConn().Execute(
      "insert into emitente (razaosocial, codcidade) select 'Nome Guardado', min(codcidade) from cidade");
  // Reads the row just inserted into the data set that the form edits.
  app::TAtivacaoEmpresa::AbreConfiguracao();
  NaJanelaModal([](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    EXPECT_EQ(f.ui().DBEditC1->text(), "Nome Guardado");
    f.ui().DBEditC1->setFocus();
    f.ui().DBEditC1->setText("Nome Trocado");
    f.ui().BtnCancelar->click();
  });
  app::TFEmitente::ChamaEmitente();
  EXPECT_EQ(programa_->alerta.Mensagens().back(), "Operação Cancelada Com Sucesso!");
  EXPECT_EQ(app::GetConn().Execute("select razaosocial from emitente").field(0, 0).AsText(), "Nome Guardado");
  // The data set in memory must be back to the old name too, since the rest of the program reads
  // the issuer from it.
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().TabEmitente().FieldByName("razaosocial").AsString(), "Nome Guardado");
}

TEST_F(EmitenteTest, SearchButtonsFillTheCityAndRegimeCombos) {
  // Picks the row whose column holds the text in the search window that opens next.
  auto escolher = [](const char* coluna, const char* valor) {
    // Queued before the click on the search button, because that click returns only when the
    // search window has closed. This timer therefore runs inside the search window's own loop.
    QTimer::singleShot(0, [coluna, valor] {
      // Gives null both when no window is open and when it is of another type.
      auto* p = qobject_cast<app::forms::TFPesquisaPadrao*>(QApplication::activeModalWidget());
      ASSERT_NE(p, nullptr);
      auto* dados = p->DSPesquisa->DataSet();
      EXPECT_TRUE(dados->Locate(coluna, {platform::db::Value(std::string(valor))})) << valor;
      Foto(*p, std::string("emitente-pesquisa-") + coluna);
      // F9 takes the row on which Locate stopped and closes the search.
      QTest::keyClick(p, Qt::Key_F9);
    });
  };
  NaJanelaModal([&](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    escolher("nomecidade", "Araucária");
    f.ui().btnPesquisaCidade->click();
    EXPECT_EQ(f.ui().DBLookupComboBoxC1->currentText(), "Araucária - PR");
    escolher("nomeregime", "Lucro Real");
    f.ui().btnPesquisaRegimeTributario->click();
    EXPECT_EQ(f.ui().DBLookupComboBoxC2->currentText(), "Lucro Real");
    auto& tab = app::TConexaoPrincipal::Instancia().TabEmitente();
    // Compares the code in the issuer's data set with the one found by name, so a combo showing
    // the right text over the wrong key would fail.
    EXPECT_EQ(tab.FieldByName("codregime").AsInteger(),
              app::GetConn().Execute("select codregime from regimetributario where nomeregime = 'Lucro Real'")
                  .field(0, 0)
                  .AsInt64());
    EXPECT_EQ(tab.FieldByName("codcidade").AsInteger(),
              app::GetConn().Execute("select codcidade from cidade where nomecidade = 'Araucária'").field(0, 0).AsInt64());
    f.ui().BtnCancelar->click();
  });
  app::TFEmitente::ChamaEmitente();
}

TEST_F(EmitenteTest, EnterWalksTheFieldsInTabOrder) {
  NaJanelaModal([](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    auto& ui = f.ui();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The expected tab order, with the two combos in their places among the edits. A field added
    // to or moved in the form must be added or moved here as well.
    const std::vector<QWidget*> ordem = {
        ui.DBEditC1,  ui.DBEditC2,  ui.DBEditC3,  ui.DBEditC4,  ui.DBEditC5,           ui.DBEditC6,
        ui.DBEditC7,  ui.DBLookupComboBoxC1,      ui.DBEditC8,  ui.DBEditC9,           ui.DBEditC10,
        ui.DBEditC11, ui.DBEditC12, ui.DBEditC13, ui.DBLookupComboBoxC2,               ui.DBEditC14,
        ui.DBEditC15, ui.DBEditC16, ui.DBEditC17, ui.DBEditC18, ui.DBEditC19,          ui.DBEditC20};
    ui.DBEditC1->setFocus();
    for (std::size_t i = 1; i < ordem.size(); ++i) {
      // Enter goes to the current focus, so one wrong step also shifts the ones after it; the
      // first "step" reported is the one to look at.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), ordem[i]) << "step " << i;
    }
    EXPECT_TRUE(f.isVisible()) << "Enter never confirms the form";
    ui.BtnCancelar->click();
  });
  app::TFEmitente::ChamaEmitente();
}

TEST_F(EmitenteTest, ALongerPasteIsRefusedAndTypingStopsAtTheColumn) {
  NaJanelaModal([this](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    auto* razao = f.ui().DBEditC1;
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    razao->setFocus();
    QTest::keyClicks(razao, "Transportes Serra Azul Ltda");
    // Far beyond the column's 150 characters. The paste must be refused whole, not cut to fit, so
    // the typed name stays.
    QApplication::clipboard()->setText(QString(5000, 'X'));
    QTest::keyClick(razao, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(razao->text(), "Transportes Serra Azul Ltda");
    EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{"Razão Social: no máximo 150 caracteres"});
    Foto(f, "emitente-colagem-recusada");
    // With everything selected, the first key replaces the old name, so the 150 characters left
    // are all typed ones: 160 keys, the last 10 ignored.
    razao->selectAll();
    QTest::keyClicks(razao, QString(160, 'y'));
    EXPECT_EQ(razao->text(), QString(150, 'y')) << "typing stops at varchar(150)";
    f.ui().BtnCancelar->click();
  });
  app::TFEmitente::ChamaEmitente();
}

TEST_F(EmitenteTest, ConfirmChecksCepTelephonesAndStateRegistration) {
  (void)app::GetConn().Execute("insert into cidade (nomecidade, uf) values ('São Paulo', 'SP')");
  // The expected message comes from the validator itself, so the test checks that the form passes
  // it on under the field's label. It must not be empty, because an empty mensagem in the table
  // means "saved".
  const std::string ieErrada = platform::fiscal::ValidarInscricaoEstadual("110.042.490.115", "SP");
  ASSERT_FALSE(ieErrada.empty());
  struct Caso {
    // Column name and text, entered in this order. The last pair is the one under test; those
    // before it prepare the form, such as the CPF that makes the issuer a person.
    std::vector<std::pair<const char*, const char*>> valores;
    std::string mensagem;  // empty: saved
    std::string fica;      // the last field's text (refused) or stored value (saved); empty: as typed
  };
  const Caso casos[] = {
      {{{"inscricaoestadualrg", "110.042.490.115"}}, "Insc. Est. / RG: " + ieErrada, ""},
      {{{"inscricaoestadualrg", "110.042.490.114"}}, "", ""},
      {{{"inscricaoestadualrg", "ISENTO"}}, "", ""},
      // A person's RG shares the field and has no check.
      {{{"cnpjcpf", "111.444.777-35"}, {"inscricaoestadualrg", "12.345.678-X"}}, "", ""},
      {{{"cep", "ABCDE-FGH"}}, "CEP: informe os 8 dígitos (00000-000)", ""},
      {{{"cep", "8000-000"}}, "CEP: informe os 8 dígitos (00000-000)", ""},
      {{{"cep", "01310100"}}, "", ""},
      // Leaving a telephone lays it out by its length, letters and all; Confirmar refuses it.
      {{{"telefone", "ramal doze"}}, "Telefone: somente números", "(  )ramal-doze"},
      {{{"celular", "(41) 9999-abcd"}}, "Celular: somente números", "(41)9999-abcd"},
      {{{"fax", "(41) 3333-4444"}}, "", "(41)3333-4444"},
  };
  bool fotografado = false;
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.valores.back().first) + " " + caso.valores.back().second);
    // For instance "01310100" has no fica and must be stored as typed, while "ramal doze" must
    // read "(  )ramal-doze".
    const std::string fica = caso.fica.empty() ? caso.valores.back().second : caso.fica;
    programa_->alerta.Limpar();
    bool ficouAberto = false;
    NaJanelaModal([&](QWidget& w) {
      auto& f = dynamic_cast<app::TFEmitente&>(w);
      QApplication::setActiveWindow(&f);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      Preencher(f);
      auto& cidade = *f.ui().DBLookupComboBoxC1;
      // Replaces the city chosen by Preencher, because the registration numbers in the table are
      // judged by the rules of SP.
      cidade.setCurrentIndex(cidade.findText("São Paulo - SP"));
      (void)cidade.GravarNoCampo();
      app::kit::TDBEditC* ultimo = nullptr;
      // The state registration saved by an earlier case would be checked again.
      auto valores = caso.valores;
      // Put in front, so that a case with its own registration writes over the blank and the last
      // pair remains the one under test.
      valores.insert(valores.begin(), {"inscricaoestadualrg", ""});
      for (const auto& [campo, valor] : valores) {
        // The control is found by its column, so the table does not depend on the names of the
        // edits.
        for (auto* c : f.findChildren<app::kit::TDBEditC*>())
          if (c->CampoNome() == campo) ultimo = c;
        ASSERT_NE(ultimo, nullptr) << campo;
        ultimo->setFocus();
        ultimo->setText(QString::fromUtf8(valor));
        (void)ultimo->GravarNoCampo();
      }
      f.ui().BtnConfirmar->click();
      // Noted before the cancel below closes a refused form.
      ficouAberto = f.isVisible();
      if (ficouAberto) {
        EXPECT_EQ(ultimo->text().toStdString(), fica) << "what was typed stays";
        EXPECT_EQ(QApplication::focusWidget(), ultimo) << "the field named is focused";
        if (!fotografado) {
          Foto(f, "emitente-ie-recusada");
          fotografado = true;
        }
        f.ui().BtnCancelar->click();
      }
    });
    app::TFEmitente::ChamaEmitente();
    EXPECT_EQ(ficouAberto, !caso.mensagem.empty());
    const auto msgs = programa_->alerta.Mensagens();
    ASSERT_FALSE(msgs.empty());
    // The first message is the one that counts: after a refusal, the cancel adds its own.
    EXPECT_EQ(msgs.front(), caso.mensagem.empty() ? "Operação realizada com sucesso!" : caso.mensagem);
    if (caso.mensagem.empty()) {
      // A column name cannot be a bound parameter, so it is joined to the text; it comes from the
      // table above.
      const auto r = app::GetConn().Execute("select " + std::string(caso.valores.back().first) + " from emitente");
      EXPECT_EQ(r.field(0, 0).AsText(), fica);
    }
  }
}

TEST_F(EmitenteTest, LeavingPhoneAndDocumentFields) {
  struct Caso {
    const char* campo;
    const char* digitado;
    // The value expected both in the data set and on screen. A good number is laid out, 33334444
    // with a blank area code; a wrong or odd one stays as typed.
    const char* guardado;
    const char* mensagem;  // "" when none
  } casos[] = {
      {"telefone", "41999998888", "(41)99999-8888", ""},
      {"fax", "4133334444", "(41)3333-4444", ""},
      {"celular", "33334444", "(  )3333-4444", ""},
      {"celular", "123", "123", ""},
      {"cnpjcpf", "11222333000181", "11.222.333/0001-81", ""},
      {"cnpjcpf", "111.444.777-35", "111.444.777-35", ""},
      {"cnpjcpf", "11144477735", "111.444.777-35", ""},
      {"cnpjcpf", "11222333000182", "11222333000182", "*"},
      {"cnpjcpf", "1122233300018", "1122233300018", "*"},
      {"cpfresponsavel", "11144477735", "111.444.777-35", ""},
      {"cpfresponsavel", "11144477736", "11144477736", "*"},
      {"cpfresponsavel", "", "", ""},  // optional: empty is not checked
  };
  // One form serves all the cases and is cancelled at the end, so nothing here reaches the table.
  NaJanelaModal([&](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const auto& caso : casos) {
      SCOPED_TRACE(std::string(caso.campo) + " " + caso.digitado);
      app::kit::TDBEditC* controle = nullptr;
      for (auto* c : f.findChildren<app::kit::TDBEditC*>())
        if (c->CampoNome() == caso.campo) controle = c;
      ASSERT_NE(controle, nullptr);
      programa_->alerta.Limpar();
      controle->setFocus();
      // Nothing writes to the field explicitly here, unlike in Preencher: leaving the control must
      // store the value by itself.
      controle->setText(caso.digitado);
      f.ui().DBEditC1->setFocus();  // leaves the field
      QApplication::processEvents();
      EXPECT_EQ(controle->Campo()->AsString(), caso.guardado);
      EXPECT_EQ(controle->text().toStdString(), caso.guardado);
      // The "*" in the table stands for exactly one message, whatever its words.
      EXPECT_EQ(programa_->alerta.Mensagens().size(), std::string(caso.mensagem).empty() ? 0u : 1u);
    }
    f.ui().BtnCancelar->click();
  });
  app::TFEmitente::ChamaEmitente();
}

}  // namespace
