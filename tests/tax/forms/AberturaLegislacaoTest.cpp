// A legislation link opens through the desktop's opener of addresses
// (xdg-open), started as every program the program starts: it receives none
// of the secrets the program holds, only the address. The opener here is a
// stand-in found through PATH that writes down what it was given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "tax/forms/TAberturaLegislacao.h"

namespace {

namespace fs = std::filesystem;
using tax::forms::TAberturaLegislacao;

// Sets variables for one case and gives each its value back afterwards.
class Variaveis {
 public:
  void Definir(const char* nome, const std::string& valor) {
    if (antes_.count(nome) == 0) {
      const char* v = std::getenv(nome);
      antes_[nome] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    ::setenv(nome, valor.c_str(), 1);
  }
  ~Variaveis() {
    for (const auto& [nome, valor] : antes_) {
      if (valor) ::setenv(nome.c_str(), valor->c_str(), 1);
      else ::unsetenv(nome.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> antes_;
};

TEST(AberturaLegislacao, TheOpenerOfAddressesGetsTheAddressAndNoneOfTheSecrets) {
  const fs::path pasta = fs::path(FX_TEST_TMP) / ("abertura-legislacao-" + std::to_string(::getpid()));
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  const fs::path saida = pasta / "recebido";
  {
    std::ofstream f(pasta / "xdg-open");
    f << "#!/bin/sh\n{ printf 'ARG %s\\n' \"$@\"; env; } > '" << saida.string() << ".tmp'\nmv '" << saida.string()
      << ".tmp' '" << saida.string() << "'\n";
  }
  fs::permissions(pasta / "xdg-open", fs::perms::owner_all);
  Variaveis variaveis;
  variaveis.Definir("PATH", pasta.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
  // As scripts/run or an external database hands them to the program.
  for (const char* v : {"PGPASSWORD", "FX_CHAVE_SEGREDOS", "FX_ADMIN_PASSWORD"}) variaveis.Definir(v, "segredo-123");
  variaveis.Definir("PGPASSFILE", (pasta / "pgpass").string());

  TAberturaLegislacao::Abrir("https://www.planalto.gov.br/ccivil_03/leis/lcp/lcp214.htm?a=1&b=2");
  // A generous limit, for a busy machine.
  for (int i = 0; i < 6000 && !fs::exists(saida); ++i) ::usleep(20000);
  std::ifstream in(saida);
  const std::string recebido = "\n" + std::string(std::istreambuf_iterator<char>(in), {});
  ASSERT_NE(recebido, "\n") << "the opener was not started";
  EXPECT_NE(recebido.find("\nARG https://www.planalto.gov.br/ccivil_03/leis/lcp/lcp214.htm?a=1&b=2\n"),
            std::string::npos)
      << recebido;
  for (const char* v : {"PGPASSWORD=", "PGPASSFILE=", "FX_CHAVE_SEGREDOS=", "FX_ADMIN_PASSWORD="})
    EXPECT_EQ(recebido.find(v), std::string::npos) << v;
  EXPECT_EQ(recebido.find("segredo-123"), std::string::npos);
  EXPECT_NE(recebido.find("\nPATH=" + pasta.string()), std::string::npos) << "the rest of the environment goes on";
  fs::remove_all(pasta);
}

}  // namespace
