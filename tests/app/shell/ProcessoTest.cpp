// Programs started by the program (the support tool, pg_dump and the like)
// never receive the secrets it holds in its environment; what a child must
// have is handed to it explicitly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "ShellTestSupport.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TPrimeiroAdministrador.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TSegredosAmbiente.h"

namespace {

namespace fs = std::filesystem;
using app::TProcesso;

// The secrets as scripts/run exports them, and one ordinary variable.
// The variables' own values come back afterwards: other cases of this
// program log in to the test cluster with PGPASSWORD.
class Processo : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVariaveis)
      if (const char* valor = std::getenv(v)) antes_[v] = valor;
    for (const char* v : {"PGPASSWORD", "FX_CHAVE_SEGREDOS", "FX_ADMIN_PASSWORD"}) ::setenv(v, "segredo", 1);
    ::setenv("PGPASSFILE", (programa_.pasta() / "pgpass").c_str(), 1);
    ::setenv("FX_TESTE_COMUM", "herdada", 1);
  }
  void TearDown() override {
    for (const char* v : kVariaveis) {
      const auto it = antes_.find(v);
      if (it == antes_.end()) ::unsetenv(v);
      else ::setenv(v, it->second.c_str(), 1);
    }
  }
  // A tool that writes its environment to saida, whole once it is there.
  fs::path Ferramenta(const fs::path& saida) {
    const fs::path f = programa_.pasta() / "ferramenta.sh";
    std::ofstream(f) << "#!/bin/sh\nenv > '" << saida.string() << ".tmp'\nmv '" << saida.string() << ".tmp' '"
                     << saida.string() << "'\n";
    fs::permissions(f, fs::perms::owner_all);
    return f;
  }
  // What a tool started apart wrote; a generous limit, for a busy machine.
  static std::string Esperar(const fs::path& saida) {
    for (int i = 0; i < 6000 && !fs::exists(saida); ++i) usleep(20000);
    std::ifstream in(saida);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void SemSegredos(const std::string& env) {
    EXPECT_NE(env.find("\nFX_TESTE_COMUM=herdada\n"), std::string::npos) << env;
    for (const char* v : {"PGPASSWORD=", "PGPASSFILE=", "FX_CHAVE_SEGREDOS=", "FX_ADMIN_PASSWORD="})
      EXPECT_EQ(env.find(v), std::string::npos) << v;
    EXPECT_EQ(env.find("segredo"), std::string::npos);
  }

  static constexpr const char* kVariaveis[] = {"PGPASSWORD", "PGPASSFILE", "FX_CHAVE_SEGREDOS", "FX_ADMIN_PASSWORD",
                                               "FX_TESTE_COMUM"};
  std::map<std::string, std::string> antes_;
  testsupport::ProgramaTemporario programa_{"processo"};
};

TEST_F(Processo, TheSupportToolGetsNoneOfTheProgramsSecrets) {
  const fs::path saida = programa_.pasta() / "ambiente";
  std::ofstream(programa_.pasta() / "arquivo.ini") << "[suporte]\ncaminho=" << Ferramenta(saida).string() << "\n";
  app::TProjeto::ChamaSuporte();
  EXPECT_TRUE(programa_.alerta.Mensagens().empty());
  SemSegredos("\n" + Esperar(saida));
}

TEST_F(Processo, ARunChildGetsOnlyWhatItIsGiven) {
  const fs::path saida = programa_.pasta() / "ambiente";
  const auto r = TProcesso::Executar(Ferramenta(saida).string(), {});
  ASSERT_TRUE(r.iniciado) << r.erro;
  EXPECT_EQ(r.codigoSaida, 0);
  SemSegredos("\n" + Esperar(saida));
  // The password pg_dump needs is passed to it explicitly, to it alone.
  fs::remove(saida);
  const auto comSenha = TProcesso::Executar(Ferramenta(saida).string(), {}, {{"PGPASSWORD", "so-do-filho"}});
  ASSERT_EQ(comSenha.codigoSaida, 0);
  const std::string env = "\n" + Esperar(saida);
  EXPECT_NE(env.find("\nPGPASSWORD=so-do-filho\n"), std::string::npos) << env;
  EXPECT_EQ(env.find("FX_CHAVE_SEGREDOS="), std::string::npos);
  EXPECT_STREQ(std::getenv("PGPASSWORD"), "segredo") << "the program's own environment is left as it was";
}

// The program takes its secrets out of its own environment at start and keeps
// them in memory: whatever starts a program past TProcesso (a library, the
// toolkit) has none to hand on. Run in a child process of its own, so that the
// secrets this test program logs in with stay where they are.
TEST_F(Processo, TheProgramsOwnEnvironmentLosesItsSecretsOnceRead) {
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    int falhas = 0;
    ::setenv("PGPASSWORD", "senha-do-banco", 1);
    ::setenv("FX_CHAVE_SEGREDOS", "chave-dos-segredos", 1);
    ::setenv("FX_ADMIN_PASSWORD", "senha-do-admin", 1);
    app::TSegredosAmbiente::Recolher();
    for (const char* v : {"PGPASSWORD", "FX_CHAVE_SEGREDOS", "FX_ADMIN_PASSWORD"})
      if (std::getenv(v) != nullptr) falhas |= 1;
    auto guardado = [](const char* nome, const char* valor) {
      const auto v = app::TSegredosAmbiente::Segredo(nome);
      return v && v->Equals(valor);
    };
    if (!guardado("PGPASSWORD", "senha-do-banco")) falhas |= 2;
    if (!guardado("FX_CHAVE_SEGREDOS", "chave-dos-segredos")) falhas |= 4;
    if (!guardado("FX_ADMIN_PASSWORD", "senha-do-admin")) falhas |= 8;
    // The readers of the program take them from memory.
    if (!app::TPrimeiroAdministrador::SenhaConfigurada().Equals("senha-do-admin")) falhas |= 16;
    if (app::TConfiguracaoBanco::Ler(programa_.pasta() / "nenhum.ini").senhaBanco != "senha-do-banco") falhas |= 32;
    if (!guardado("FX_TESTE_COMUM", "herdada")) falhas |= 64;
    // A dropped secret is gone for good: the environment no longer has it.
    app::TPrimeiroAdministrador::Esquecer();
    if (app::TSegredosAmbiente::Segredo("FX_ADMIN_PASSWORD") || !app::TPrimeiroAdministrador::SenhaConfigurada().Empty())
      falhas |= 128;
    ::_exit(falhas);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(filho, &status, 0), filho);
  ASSERT_TRUE(WIFEXITED(status));
  // 1: still in the environment; 2, 4, 8: a value lost; 16, 32: a reader missed it; 64: another variable;
  // 128: a dropped secret still there.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
