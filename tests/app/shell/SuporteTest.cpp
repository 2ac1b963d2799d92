// The remote-support tool starts alone: its instances still running are ended
// first, by their own process (started by this program, or a process of this
// user whose executable is exactly the tool), never by a name that another
// program shares; one that ignores the request to close is killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ShellTestSupport.h"
#include "app/shell/TDescritorProcesso.h"
#include "app/shell/TEncerramentoInstancias.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TProjeto.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using app::TDescritorProcesso;

// The process number on line n (from 1) of the file the tool writes, once the
// line is whole (a loaded machine may be slow to start the tool).
pid_t Linha(const fs::path& marca, std::size_t n) {
  for (int i = 0; i < 3000; ++i) {
    std::ifstream in(marca);
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t inicio = 0;
    for (std::size_t k = 1;; ++k) {
      const auto fim = texto.find('\n', inicio);
      if (fim == std::string::npos) break;
      if (k == n) return static_cast<pid_t>(std::stol(texto.substr(inicio, fim - inicio)));
      inicio = fim + 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

fs::path Ferramenta(const fs::path& pasta, const std::string& corpo) {
  const fs::path f = pasta / "suporte.sh";
  std::ofstream(f) << "#!/bin/sh\n" << corpo;
  fs::permissions(f, fs::perms::owner_all);
  return f;
}

void Configurar(const fs::path& pasta, const fs::path& ferramenta, const std::string& endereco = "") {
  std::ofstream(pasta / "arquivo.ini") << "[suporte]\ncaminho=" << ferramenta.string() << "\n"
                                       << (endereco.empty() ? "" : "endereco=" + endereco + "\n");
}

// Ends what a failed expectation left running.
struct Sobras {
  std::vector<std::optional<TDescritorProcesso>> processos;
  ~Sobras() {
    for (auto& p : processos)
      if (p && p->Vivo()) {
        (void)p->Sinalizar(SIGKILL);
        (void)p->EsperarFim(std::chrono::seconds(10));
      }
  }
};

pid_t Iniciar(const fs::path& programa, const std::vector<std::string>& argumentos) {
  std::vector<std::string> a{programa.string()};
  a.insert(a.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

TEST(Suporte, InstanciaIniciadaPeloProgramaEncerradaAntesDaNova) {
  testsupport::ProgramaTemporario programa{"suporte-iniciada"};
  const fs::path marca = programa.pasta() / "pids";
  Configurar(programa.pasta(), Ferramenta(programa.pasta(), "echo $$ >> '" + marca.string() + "'\nexec sleep 300\n"));
  Sobras sobras;

  app::TProjeto::ChamaSuporte();
  const pid_t primeiro = Linha(marca, 1);
  ASSERT_GT(primeiro, 0);
  sobras.processos.push_back(TDescritorProcesso::Abrir(primeiro));
  ASSERT_TRUE(sobras.processos[0] && sobras.processos[0]->Vivo());

  app::TProjeto::ChamaSuporte();
  EXPECT_FALSE(sobras.processos[0]->Vivo()) << "ended before the new one started";
  const pid_t segundo = Linha(marca, 2);
  ASSERT_GT(segundo, 0);
  EXPECT_NE(segundo, primeiro);
  sobras.processos.push_back(TDescritorProcesso::Abrir(segundo));
  ASSERT_TRUE(sobras.processos[1]);
  EXPECT_TRUE(sobras.processos[1]->Vivo());
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

TEST(Suporte, ProcessoDeOutroComOExecutavelExatoEncerradoOMesmoNomeNoutraPastaNao) {
  testsupport::ProgramaTemporario programa{"suporte-alheia"};
  // A real executable as the tool (a script's process is its interpreter), and
  // the same file under the same name in another folder.
  const fs::path ferramenta = programa.pasta() / "ferramenta" / "suporte";
  const fs::path homonima = programa.pasta() / "outra" / "suporte";
  for (const auto& f : {ferramenta, homonima}) {
    fs::create_directories(f.parent_path());
    fs::copy_file("/bin/sleep", f);
  }
  Configurar(programa.pasta(), ferramenta, "300");
  const pid_t alheia = Iniciar(ferramenta, {"300"});
  const pid_t outra = Iniciar(homonima, {"300"});
  ASSERT_GT(alheia, 0);
  ASSERT_GT(outra, 0);
  Sobras sobras;
  sobras.processos.push_back(TDescritorProcesso::Abrir(outra));
  // Wait until the kernel names the started files as their executables.
  const auto executavel = [](pid_t pid) {
    std::error_code ec;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  };
  for (int i = 0; i < 3000 && executavel(alheia) != fs::canonical(ferramenta); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  app::TProjeto::ChamaSuporte();
  int status = 0;
  ASSERT_EQ(waitpid(alheia, &status, WNOHANG), alheia) << "ended before ChamaSuporte returned";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "asked to close first";
  EXPECT_EQ(waitpid(outra, &status, WNOHANG), 0) << "another program of the same name is left alone";

  auto novas = app::TProcesso::Iniciados(ferramenta.string());
  ASSERT_EQ(novas.size(), 1u);
  EXPECT_NE(novas[0].Pid(), alheia);
  sobras.processos.push_back(std::move(novas[0]));
  (void)sobras.processos.front()->Sinalizar(SIGKILL);
  (void)waitpid(outra, &status, 0);
}

TEST(Suporte, QuemNaoFechaEMorto) {
  testsupport::ProgramaTemporario programa{"suporte-teimosa"};
  const fs::path marca = programa.pasta() / "pids";
  // Ignores the request to close (the ignored signal stays ignored in sleep).
  const fs::path ferramenta =
      Ferramenta(programa.pasta(), "trap '' TERM\necho $$ >> '" + marca.string() + "'\nexec sleep 300\n");
  ASSERT_TRUE(app::TProcesso::Iniciar(ferramenta.string(), {}));
  const pid_t pid = Linha(marca, 1);
  ASSERT_GT(pid, 0);
  Sobras sobras;
  sobras.processos.push_back(TDescritorProcesso::Abrir(pid));
  ASSERT_TRUE(sobras.processos[0]);
  EXPECT_EQ(app::TEncerramentoInstancias::Encerrar(ferramenta.string(), std::chrono::milliseconds(300)), 1);
  EXPECT_FALSE(sobras.processos[0]->Vivo());
  EXPECT_EQ(app::TEncerramentoInstancias::Encerrar(ferramenta.string()), 0) << "nothing left to end";
}

// A tool that another account may have chosen or changed is never started:
// the alert names it and why, and its first line never runs.
struct FerramentaInsegura {
  const char* nome;
  bool precisaDeRoot;
  // Spoils the place (the data folder holds arquivo.ini and the tool); answers
  // the path to configure and the expected reason after "recusada: ".
  std::function<std::pair<std::string, std::string>(const fs::path& pasta, const fs::path& ferramenta)> preparar;
  // Spoils arquivo.ini once written; none when empty.
  std::function<void(const fs::path& ini)> estragarIni;
};

class SuporteInseguro : public ::testing::TestWithParam<FerramentaInsegura> {};

TEST_P(SuporteInseguro, RecusadaSemRodar) {
  if (GetParam().precisaDeRoot && ::geteuid() != 0) GTEST_SKIP() << "another account's file needs root to make";
  testsupport::ProgramaTemporario programa{std::string("suporte-insegura-") + GetParam().nome};
  fs::permissions(programa.pasta(), fs::perms::owner_all);
  const fs::path marca = programa.pasta() / "rodou";
  const fs::path ferramenta = Ferramenta(programa.pasta(), "touch '" + marca.string() + "'\n");
  const auto [caminho, motivo] = GetParam().preparar(programa.pasta(), ferramenta);
  Configurar(programa.pasta(), caminho);
  if (GetParam().estragarIni) GetParam().estragarIni(programa.pasta() / "arquivo.ini");

  app::TProjeto::ChamaSuporte();
  ASSERT_EQ(programa.alerta.Mensagens().size(), 1u);
  EXPECT_EQ(programa.alerta.Mensagens()[0], "Ferramenta de suporte " + caminho + " recusada: " + motivo);
  // Refused before any start: nothing was started from it, so nothing can run.
  EXPECT_TRUE(app::TProcesso::Iniciados(caminho).empty());
  EXPECT_FALSE(fs::exists(marca)) << "the tool ran";
}

using Preparo = std::pair<std::string, std::string>;
INSTANTIATE_TEST_SUITE_P(
    Tabela, SuporteInseguro,
    ::testing::Values(
        FerramentaInsegura{"gravavel", false,
                           [](const fs::path&, const fs::path& f) {
                             fs::permissions(f, fs::perms::others_write, fs::perm_options::add);
                             return Preparo{f.string(), "o arquivo pode ser alterado por outros usuários."};
                           },
                           nullptr},
        FerramentaInsegura{"relativa", false,
                           [](const fs::path&, const fs::path& f) {
                             return Preparo{f.filename().string(), "o caminho não é absoluto."};
                           },
                           nullptr},
        FerramentaInsegura{"alheia", true,
                           [](const fs::path&, const fs::path& f) {
                             EXPECT_EQ(::chown(f.c_str(), 65534, 65534), 0);
                             return Preparo{f.string(), "o arquivo pertence a outro usuário."};
                           },
                           nullptr},
        FerramentaInsegura{"pasta_aberta", false,
                           [](const fs::path& pasta, const fs::path& f) {
                             const fs::path aberta = pasta / "aberta";
                             fs::create_directories(aberta);
                             fs::permissions(aberta, fs::perms::all);
                             fs::copy_file(f, aberta / "suporte.sh");
                             return Preparo{(aberta / "suporte.sh").string(),
                                            "a pasta pode ser alterada por outros usuários."};
                           },
                           nullptr},
        FerramentaInsegura{"ini_gravavel", false,
                           [](const fs::path& pasta, const fs::path& f) {
                             return Preparo{f.string(), (pasta / "arquivo.ini").string() +
                                                            ": o arquivo pode ser alterado por outros usuários."};
                           },
                           [](const fs::path& ini) {
                             fs::permissions(ini, fs::perms::others_write, fs::perm_options::add);
                           }},
        FerramentaInsegura{"ini_alheio", true,
                           [](const fs::path& pasta, const fs::path& f) {
                             return Preparo{f.string(),
                                            (pasta / "arquivo.ini").string() + ": o arquivo pertence a outro usuário."};
                           },
                           [](const fs::path& ini) { EXPECT_EQ(::chown(ini.c_str(), 65534, 65534), 0); }}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
