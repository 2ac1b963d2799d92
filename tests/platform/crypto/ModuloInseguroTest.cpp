// A PKCS#11 module runs its code as it loads, before anything shows whether it
// is a module at all: one that another local account may have put or changed
// (or that a settings file of such a place names) is refused before it is
// loaded. The library loaded here leaves a mark from its constructor, so a
// missing mark proves its code never ran. Another account is "nobody": the
// cases that need one run as root (as the tests do in CI).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/TokenStore.h"
#include "platform/files/ArquivoConfiavel.h"

using namespace platform::crypto;
using platform::files::ArquivoConfiavel;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

class ModuloInseguroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::path(FX_TEST_TMP) / "modulo-inseguro" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    // Every case's places lie inside a folder of this user alone.
    fs::permissions(pasta_, fs::perms::owner_all);
    marca_ = pasta_ / "marca";
    ::setenv("FX_MARCA_MODULO", marca_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("FX_MARCA_MODULO"); }

  // The marking library copied to pasta_/relativo, in a folder made with the mode.
  fs::path Copia(const fs::path& relativo, fs::perms modoPasta = fs::perms::owner_all | fs::perms::group_read |
                                                                   fs::perms::group_exec | fs::perms::others_read |
                                                                   fs::perms::others_exec) {
    const fs::path destino = pasta_ / relativo;
    fs::create_directories(destino.parent_path());
    fs::permissions(destino.parent_path(), modoPasta);
    fs::copy_file(FX_PKCS11_MARCADOR, destino, fs::copy_options::overwrite_existing);
    fs::permissions(destino, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    return destino;
  }
  static void DeOutro(const fs::path& p) { ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0) << p; }
  static void PrecisaDeRoot() {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's file needs root to make";
  }

  // Opening refuses the module for that reason, and its code never ran.
  void Recusado(const TokenModules& modulos, const std::string& motivo) {
    const std::string caminho = modulos.paths.front();
    try {
      (void)TokenStore::Open(modulos);
      ADD_FAILURE() << "opened " << caminho;
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.kind(), CryptoError::Kind::TokenModuleRefused) << e.what();
      EXPECT_EQ(std::string(e.what()), "Módulo PKCS#11 " + caminho + " recusado: " + motivo);
      EXPECT_EQ(e.subject(), caminho);
    }
    EXPECT_FALSE(fs::exists(marca_)) << "the module's code ran";
  }
  // Loaded (its code ran), then found to be no module.
  void Carregado(const TokenModules& modulos) {
    try {
      (void)TokenStore::Open(modulos);
      ADD_FAILURE() << "the marking library passed for a module";
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.kind(), CryptoError::Kind::TokenModuleInvalid) << e.what();
    }
    EXPECT_TRUE(fs::exists(marca_)) << "the module was not loaded";
  }
  static TokenModules Somente(const std::string& modulo, const std::string& origem = {}) {
    return TokenModules{false, {modulo}, origem};
  }

  fs::path pasta_;
  fs::path marca_;
};

TEST_F(ModuloInseguroTest, AnotherAccountsModuleInAWorldWritableFolder) {
  PrecisaDeRoot();
  const fs::path m = Copia("aberta/modulo.so", fs::perms::all);
  DeOutro(m);
  Recusado(Somente(m.string()), ArquivoConfiavel::kPastaGravavel);
}

TEST_F(ModuloInseguroTest, AnotherAccountsModuleInAFolderOfThisUser) {
  PrecisaDeRoot();
  const fs::path m = Copia("segura/modulo.so");
  DeOutro(m);
  Recusado(Somente(m.string()), ArquivoConfiavel::kArquivoDeOutro);
}

TEST_F(ModuloInseguroTest, AModuleInAFolderOfAnotherAccount) {
  PrecisaDeRoot();
  const fs::path m = Copia("alheia/modulo.so");
  DeOutro(m.parent_path());
  Recusado(Somente(m.string()), ArquivoConfiavel::kPastaDeOutro);
}

TEST_F(ModuloInseguroTest, AWorldWritableModule) {
  const fs::path m = Copia("segura/modulo.so");
  fs::permissions(m, fs::perms::others_write | fs::perms::group_write, fs::perm_options::add);
  Recusado(Somente(m.string()), ArquivoConfiavel::kArquivoGravavel);
}

TEST_F(ModuloInseguroTest, AGroupWritableFolderAboveIt) {
  const fs::path m = Copia("grupo/interna/modulo.so");
  fs::permissions(pasta_ / "grupo", fs::perms::group_write, fs::perm_options::add);
  Recusado(Somente(m.string()), ArquivoConfiavel::kPastaGravavel);
}

TEST_F(ModuloInseguroTest, ARelativeNameEvenWhenTheWorkingFolderHoldsIt) {
  const fs::path m = Copia("segura/modulo.so");
  const fs::path antes = fs::current_path();
  fs::current_path(m.parent_path());
  Recusado(Somente("modulo.so"), ArquivoConfiavel::kNaoAbsoluto);
  Recusado(Somente("./modulo.so"), ArquivoConfiavel::kNaoAbsoluto);
  fs::current_path(antes);
}

TEST_F(ModuloInseguroTest, ALinkIsJudgedByWhereItLeads) {
  const fs::path m = Copia("aberta/modulo.so", fs::perms::all);
  fs::create_directories(pasta_ / "segura");
  fs::create_symlink(m, pasta_ / "segura" / "ligacao.so");
  Recusado(Somente((pasta_ / "segura" / "ligacao.so").string()), ArquivoConfiavel::kPastaGravavel);
}

TEST_F(ModuloInseguroTest, SettingsOfAnotherAccountInAWorldWritableDataFolder) {
  PrecisaDeRoot();
  const fs::path m = Copia("segura/modulo.so");
  const fs::path dados = pasta_ / "dados";
  fs::create_directories(dados);
  fs::permissions(dados, fs::perms::all);
  const fs::path config = dados / "configcte.ini";
  std::ofstream(config) << "[PKCS11]\nModulos=" << m.string() << "\n";
  DeOutro(config);
  Recusado(Somente(m.string(), config.string()), config.string() + ": " + ArquivoConfiavel::kPastaGravavel);
}

TEST_F(ModuloInseguroTest, SettingsOfAnotherAccountOrWritableByOthers) {
  const fs::path m = Copia("segura/modulo.so");
  const fs::path config = pasta_ / "dados" / "configcte.ini";
  fs::create_directories(config.parent_path());
  std::ofstream(config) << "[PKCS11]\nModulos=" << m.string() << "\n";
  fs::permissions(config, fs::perms::others_write, fs::perm_options::add);
  Recusado(Somente(m.string(), config.string()), config.string() + ": " + ArquivoConfiavel::kArquivoGravavel);
  if (::geteuid() != 0) return;
  fs::permissions(config, fs::perms::others_write, fs::perm_options::remove);
  DeOutro(config);
  Recusado(Somente(m.string(), config.string()), config.string() + ": " + ArquivoConfiavel::kArquivoDeOutro);
}

TEST_F(ModuloInseguroTest, SafePlacesLoad) {
  // A folder of this user, named by its settings in a folder of this user.
  const fs::path config = pasta_ / "dados" / "configcte.ini";
  const fs::path m = Copia("segura/modulo.so");
  fs::create_directories(config.parent_path());
  std::ofstream(config) << "[PKCS11]\nModulos=" << m.string() << "\n";
  Carregado(Somente(m.string(), config.string()));
  // Below a world-writable folder of root's with the sticky bit (as /tmp),
  // in a folder of this user's: nobody else can rename or replace that folder.
  fs::remove(marca_);
  const fs::path fixa = pasta_ / "fixa";
  fs::create_directories(fixa);
  fs::permissions(fixa, fs::perms::all | fs::perms::sticky_bit);
  if (::geteuid() == 0) {
    Carregado(Somente(Copia("fixa/minha/modulo.so").string()));
    // The sticky bit admits no folder of another account's below it.
    fs::remove(marca_);
    const fs::path alheio = Copia("fixa/alheia/modulo.so");
    DeOutro(alheio.parent_path());
    Recusado(Somente(alheio.string()), ArquivoConfiavel::kPastaDeOutro);
  }
}

}  // namespace
