// Programs started by the program (the support tool, pg_dump and the like)
// never receive the secrets it holds in its environment; what a child must
// have is handed to it explicitly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ShellTestSupport.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TProjeto.h"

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

}  // namespace
