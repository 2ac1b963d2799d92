// A link on the path to a file that steers the program chooses which file is
// used: it counts only where no other account can have put or changed it,
// and where it leads is checked in turn. Another account is "nobody": the
// cases that need one run as root (as the tests do in CI).
#include "platform/files/ArquivoConfiavel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::files::ArquivoConfiavel;

constexpr uid_t kNobody = 65534;

class ArquivoConfiavelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::path(FX_TEST_TMP) / "arquivo-confiavel" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(pasta_);
    fs::create_directories(pasta_ / "segura");
    fs::permissions(pasta_, fs::perms::owner_all);
    fs::permissions(pasta_ / "segura", fs::perms::owner_all);
    alvo_ = pasta_ / "segura" / "servicos.ini";
    std::ofstream(alvo_) << "[CTe_SP_H]\n";
    fs::permissions(alvo_, fs::perms::owner_read | fs::perms::owner_write);
  }
  // A folder below pasta_ with that mode.
  fs::path Pasta(const std::string& nome, fs::perms modo) {
    const fs::path p = pasta_ / nome;
    fs::create_directories(p);
    fs::permissions(p, modo);
    return p;
  }
  static void PrecisaDeRoot() {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link needs root to make";
  }

  fs::path pasta_;
  fs::path alvo_;  // a sound file: this user's, in a folder of this user's alone
};

TEST_F(ArquivoConfiavelTest, TheSoundFileItselfAndThroughLinksOfThisUsersFolders) {
  struct Caso {
    const char* oque;
    fs::path ligacao;
    fs::path destino;
  } casos[] = {
      {"an absolute link", pasta_ / "segura" / "absoluta.ini", alvo_},
      {"a relative link with ..", pasta_ / "segura" / "relativa.ini", "../segura/./servicos.ini"},
      {"a link to a folder on the way", pasta_ / "atalho", "segura"},
  };
  {
    const ArquivoConfiavel a(alvo_);
    EXPECT_TRUE(a.Aceito()) << a.Motivo();
    EXPECT_EQ(a.Resolvido(), alvo_);
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    fs::create_symlink(c.destino, c.ligacao);
    const fs::path caminho = c.ligacao.filename() == "atalho" ? c.ligacao / "servicos.ini" : c.ligacao;
    const ArquivoConfiavel a(caminho);
    EXPECT_TRUE(a.Aceito()) << a.Motivo();
    EXPECT_EQ(a.Resolvido(), alvo_);
    EXPECT_GE(a.Descritor(), 0);
  }
}

TEST_F(ArquivoConfiavelTest, ALinkInAFolderOthersCanWriteIsRefusedWhereverItLeads) {
  // The link leads to the sound file: before, only where it led was judged.
  const fs::path aberta = Pasta("aberta", fs::perms::all);
  fs::create_symlink(alvo_, aberta / "servicos.ini");
  const ArquivoConfiavel a(aberta / "servicos.ini");
  EXPECT_FALSE(a.Aceito());
  EXPECT_EQ(a.Motivo(), ArquivoConfiavel::kPastaGravavel);
  EXPECT_LT(a.Descritor(), 0);
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusaPasta(aberta), ArquivoConfiavel::kPastaGravavel);
  // Nor through a link of this user's folder to that folder.
  fs::create_symlink(aberta, pasta_ / "segura" / "para-aberta");
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusa(pasta_ / "segura" / "para-aberta" / "servicos.ini"),
            ArquivoConfiavel::kPastaGravavel);
}

TEST_F(ArquivoConfiavelTest, AForeignLinkIsRefused) {
  PrecisaDeRoot();
  // In a folder another account owns.
  const fs::path alheia = Pasta("alheia", fs::perms::owner_all);
  fs::create_symlink(alvo_, alheia / "servicos.ini");
  ASSERT_EQ(::lchown((alheia / "servicos.ini").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(alheia.c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusa(alheia / "servicos.ini"), ArquivoConfiavel::kPastaDeOutro);
  // Another account's link in a sticky folder of root's (as /tmp), where
  // anyone may put a link: the sticky bit keeps only what is this user's or root's.
  const fs::path fixa = Pasta("fixa", fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(alvo_, fixa / "servicos.ini");
  ASSERT_EQ(::lchown((fixa / "servicos.ini").c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusa(fixa / "servicos.ini"), ArquivoConfiavel::kLigacaoDeOutro);
  // The same link of this user's there is followed.
  ASSERT_EQ(::lchown((fixa / "servicos.ini").c_str(), 0, 0), 0);
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusa(fixa / "servicos.ini"), "");
}

TEST_F(ArquivoConfiavelTest, WhereASoundLinkLeadsIsCheckedInTurn) {
  const fs::path aberta = Pasta("aberta", fs::perms::all);
  std::ofstream(aberta / "servicos.ini") << "[CTe_SP_H]\n";
  fs::create_symlink(aberta / "servicos.ini", pasta_ / "segura" / "ligacao.ini");
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusa(pasta_ / "segura" / "ligacao.ini"), ArquivoConfiavel::kPastaGravavel);
  // A loop ends the walk, and a link to nothing is a missing file.
  fs::create_symlink("b", pasta_ / "segura" / "a");
  fs::create_symlink("a", pasta_ / "segura" / "b");
  EXPECT_FALSE(ArquivoConfiavel(pasta_ / "segura" / "a").Aceito());
  fs::create_symlink("nada.ini", pasta_ / "segura" / "quebrada.ini");
  EXPECT_TRUE(ArquivoConfiavel(pasta_ / "segura" / "quebrada.ini").Ausente());
  // A link to a folder is no file; the folder check takes it.
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusa(pasta_ / "segura" / ".."), ArquivoConfiavel::kNaoComum);
  EXPECT_EQ(ArquivoConfiavel::MotivoRecusaPasta(pasta_ / "segura"), "");
}

}  // namespace
