/*
 * Builds and dismantles the surroundings of an office's day and holds the small helpers its steps
 * share. SetUp lays out fresh folders, certificates and environment variables before any window
 * exists; the authority, mail peer, clerk and main window are still null when it ends. TearDown
 * releases those objects and resets the program's global hooks, since these belong to the process
 * and would reach the next test. The helpers click commands, query the database and read the files
 * left behind.
 */
#include "Escritorio.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../app/AplicacaoQt.h"
#include "HttpsPeer.h"
#include "SmtpPeer.h"
#include "app/TAlertaJanelas.h"
#include "app/TFPrincipal.h"
#include "app/atualizacao/TAtualizacaoAPI.h"
#include "app/kit/TAplicacao.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TPrimeiroAdministrador.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFListaCTE.h"
#include "platform/db/Connection.h"
#include "ui_TFPrincipal.h"

namespace e2e {

namespace {

// 32 bytes in Base64: the key of the secrets this office keeps in its database.
constexpr const char* kChaveSegredos = "ZmlsZS1vZi1hLWZpcnN0LWRheS1rZXktMzItYnl0ZXM=";

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// held by unique_ptr, and destroying those members needs the complete types included above.
Escritorio::Escritorio() = default;
Escritorio::~Escritorio() = default;

void Escritorio::SetUp() {
  DbTestSuite::SetUp();
  // The base may skip or fail the test. GoogleTest still calls TearDown after this early return,
  // so TearDown has to cope with members that were never created.
  if (IsSkipped() || HasFatalFailure()) return;
  // The program's own application class, as the program's start makes it.
  testsupport::AplicacaoQt<app::kit::TAplicacao>();
  static int n = 0;
  // Suite name, process id and counter keep parallel processes and successive tests apart, for
  // example "PrimeiroDia-4321-0".
  raiz_ = fs::path(FX_TEST_TMP) / "e2e" / (std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                                            "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(raiz_);
  pastaPrograma_ = raiz_ / "programa";
  pastaUsuario_ = raiz_ / "usuario";
  dia_.pastaDados = raiz_ / "dados";
  // The photos folder carries no process id, so its path is the same on every run; the pictures of
  // the previous run are deleted below.
  dia_.pastaFotos = fs::path(FX_TEST_TMP) / "e2e" /
                    (std::string("fotos-") + ::testing::UnitTest::GetInstance()->current_test_suite()->name());
  fs::remove_all(dia_.pastaFotos);
  fs::create_directories(pastaPrograma_ / "Recursos");
  fs::create_directories(pastaUsuario_ / "FretixCTe" / "Certificados" / "My");
  // The program's read-only files beside its executable, as the build installs them.
  fs::create_directory_symlink(fs::path(FX_PROGRAM_DIR) / "Schemas", pastaPrograma_ / "Schemas");
  app::TShell::DefinirArquivoPrograma(pastaPrograma_ / "fretixcte");
  // The data folder is the one FX_DATA_DIR names: nothing of the run lands elsewhere.
  ::setenv("FX_DATA_DIR", dia_.pastaDados.c_str(), 1);
  app::TShell::DefinirPastaDados({});
  // The user's own folder: the certificate store holding the office's
  // certificate and the authorities' CA the program trusts.
  ::setenv("XDG_DATA_HOME", pastaUsuario_.c_str(), 1);
  // The copies need the folders created above, and copy_file reports an error if the target
  // exists, which is why the root is emptied first.
  fs::copy_file(fxtest::TestCert("client.p12"), pastaUsuario_ / "FretixCTe" / "Certificados" / "My" / "client.p12");
  fs::copy_file(fxtest::TestCert("ca.pem"), pastaUsuario_ / "FretixCTe" / "ICP-Brasil.pem");
  ::setenv(app::TPrimeiroAdministrador::kVariavel, "Primeiro-Dia-2026", 1);
  ::setenv("FX_CHAVE_SEGREDOS", kChaveSegredos, 1);
  app::TChaveSegredos::Esquecer();
  // HTTP clients commonly honour these variables, and a proxy would take the requests away from
  // the local peers. They are not put back afterwards.
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
  app::kit::TFSelecionaCertificado::EsquecerSenha();
}

void Escritorio::TearDown() {
  // The main window goes before the clerk, so the clerk's timer still exists while the window is
  // being destroyed.
  principal_.reset();
  balcao_.reset();
  // These factories are static and outlive the test, so they are given lambdas that capture
  // nothing from the fixture.
  cte::gestao::telas::TFListaCTE::CriarServico = [] { return std::make_unique<cte::gestao::TvxCTe>(0, true); };
  cte::gestao::telas::TCartasCorrecaoCTe::CriarServico = [] { return std::make_unique<cte::gestao::TvxCTe>(0, true); };
  // What the program's start undoes when it ends.
  app::TAtualizacaoAPI::Reiniciar();
  app::TAtualizacaoAPI::ExecutarNaPrincipal = nullptr;
  app::TAtivacaoEmpresa::ChamaEmitente = nullptr;
  app::TConexaoPrincipal::Instancia().Desconectar();
  app::TConexaoPrincipal::Instancia().FuncionarioLogado() = {};
  // The shell is told to drop the alert before the object is destroyed, so that it is not left
  // holding a dangling pointer.
  app::TShell::DefinirAlerta(nullptr);
  alerta_.reset();
  // Null when the day ended before the authority was created. EXPECT rather than ASSERT, so that a
  // bad reply does not cut short the rest of the cleanup.
  if (sefaz_) {
    EXPECT_EQ(sefaz_->RespostasInvalidas(), "") << "the authority's replies broke their schema";
  }
  sefaz_.reset();
  smtp_.reset();
  app::TShell::DefinirArquivoPrograma({});
  ::unsetenv("FX_DATA_DIR");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv(app::TPrimeiroAdministrador::kVariavel);
  ::unsetenv("FX_CHAVE_SEGREDOS");
  DbTestSuite::TearDown();
}

// Looks for an action of that object name first, then for a button. A failed ASSERT leaves only
// this function, so the caller must check HasFatalFailure before going on.
void Escritorio::Comando(const char* nome) {
  ASSERT_NE(principal_, nullptr);
  auto* acao = principal_->findChild<QAction*>(nome);
  if (acao != nullptr) {
    // Triggering a disabled action does nothing and reports nothing, so without this check the
    // step would fail later, far from its cause.
    ASSERT_TRUE(acao->isEnabled()) << nome;
    acao->trigger();
    return;
  }
  auto* botao = principal_->findChild<QAbstractButton*>(nome);
  ASSERT_NE(botao, nullptr) << nome;
  ASSERT_TRUE(botao->isEnabled()) << nome;
  botao->click();
}

void Escritorio::Atendido(const std::string& passo) { balcao_->Atendido(passo); }

// Leaves the list as it is: the same text is returned until another alert arrives, and an empty
// one when there was none.
std::string Escritorio::UltimoAlerta() {
  const auto& a = balcao_->Alertas();
  return a.empty() ? std::string() : a.back();
}

// First column of the first row. No row and NULL both give an empty text, so a caller cannot tell
// them apart from a stored empty value.
std::string Escritorio::Valor(const std::string& sql) {
  const auto r = conn().ExecuteRaw(sql);
  if (r.rowCount() == 0 || r.field(0, 0).IsNull()) return "";
  return r.field(0, 0).AsText();
}

// As Valor, with 0 for no row or NULL.
int64_t Escritorio::Numero(const std::string& sql) {
  const auto r = conn().ExecuteRaw(sql);
  if (r.rowCount() == 0 || r.field(0, 0).IsNull()) return 0;
  return r.field(0, 0).AsInt64();
}

// Binary mode keeps line endings and byte counts exact. A file that cannot be opened reads as an
// empty text.
std::string Escritorio::Ler(const fs::path& arquivo) const {
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> Escritorio::Arquivos(const std::string& fim) const {
  std::vector<fs::path> r;
  std::error_code ec;
  // With the error code, a missing data folder gives an empty list instead of an exception.
  for (auto it = fs::recursive_directory_iterator(dia_.pastaDados, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    // The length test comes first because the subtraction is unsigned and would wrap for short
    // names. With "a-cte.xml" and the ending "-cte.xml", 9 - 8 compares from position 1.
    if (it->is_regular_file() && nome.size() >= fim.size() && nome.compare(nome.size() - fim.size(), fim.size(), fim) == 0)
      r.push_back(it->path());
  }
  // Directory order is unspecified; sorting by path makes the result repeatable.
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace e2e
