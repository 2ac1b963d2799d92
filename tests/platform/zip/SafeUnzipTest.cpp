// Unpacking hostile archives: names that meet each other (a file that is also
// a folder, duplicates, names apart only in letter case), sizes that lie and
// damaged entries. A refused archive raises ZipError only and leaves the
// target folder empty.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Comando.h"
#include "platform/zip/SafeUnzip.h"

namespace {

namespace fs = std::filesystem;
using platform::zip::SafeUnzip;
using platform::zip::ZipError;

class SafeUnzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::path(FX_TEST_TMP) / ("unzip-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                      "-" + std::to_string(getpid()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    Escrever(pasta_ / "dados", "conteúdo");
  }
  void TearDown() override { fs::remove_all(pasta_); }

  static void Escrever(const fs::path& p, const std::string& texto) { std::ofstream(p, std::ios::binary) << texto; }
  static std::string Ler(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // An archive of the entries given (a name ending in "/" is a folder entry),
  // in that order, each file holding the same bytes.
  fs::path Arquivo(const std::vector<std::string>& nomes) {
    const fs::path zip = pasta_ / "a.zip";
    std::vector<std::string> cmd{"/usr/bin/python3", FX_SOURCE_ROOT "/tests/app/atualizacao/criar_zip.py", zip.string()};
    for (const auto& n : nomes) cmd.push_back(n + "=" + (n.back() == '/' ? std::string("/dev/null") : (pasta_ / "dados").string()));
    const auto r = fxtest::ExecutarComando(cmd);
    EXPECT_EQ(r.codigo, 0) << r.erros;
    return zip;
  }
  // A fresh, empty target folder.
  fs::path Saida() {
    const fs::path s = pasta_ / ("saida-" + std::to_string(++saidas_));
    fs::create_directories(s);
    return s;
  }
  // What the target holds, as relative paths (folders end in "/").
  static std::vector<std::string> Conteudo(const fs::path& s) {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(s))
      r.push_back(fs::relative(e.path(), s).string() + (e.is_directory() ? "/" : ""));
    std::sort(r.begin(), r.end());
    return r;
  }

  fs::path pasta_;
  int saidas_ = 0;
};

TEST_F(SafeUnzipTest, EntriesThatMeetEachOtherAreRefusedBeforeAnythingIsWritten) {
  struct Caso {
    const char* nome;
    std::vector<std::string> entradas;
    const char* erro;  // part of the message (alternatives apart by "|"); empty when the archive unpacks
  } casos[] = {
      {"file, then a file inside it", {"a", "a/b"}, "entry \"a\" is a file and also the folder of \"a/b\""},
      {"a file inside, then the file", {"a/b", "a"}, "entry \"a\" is a file and also the folder of \"a/b\""},
      {"deeper", {"x/a", "x/a/b/c"}, "entry \"x/a\" is a file and also the folder of \"x/a/b/c\""},
      {"folder entry, then a file of its name", {"a/", "a"}, "entry \"a\" is a file and also the folder of \"a/\""},
      {"file, then a folder entry of its name", {"a", "a/"}, "entry \"a\" is a file and also the folder of \"a/\""},
      // libzip itself refuses to open an archive naming one entry twice.
      {"same name twice", {"a", "b", "a"}, "duplicate entry \"a\"|not a readable ZIP archive"},
      {"same folder entry twice", {"p/", "p/"}, "duplicate entry \"p/\"|not a readable ZIP archive"},
      {"names apart only in case", {"Leia.txt", "leia.txt"}, "entries \"Leia.txt\" and \"leia.txt\" differ only in letter case"},
      {"folders apart only in case", {"Pasta/x", "pasta/y"}, "entries \"Pasta/x\" and \"pasta/y\" differ only in letter case"},
      {"a file and a folder apart in case", {"A", "a/b"}, "entries \"A\" and \"a/b\" differ only in letter case"},
      {"folder entry after its files", {"a/b", "a/c", "a/"}, ""},
      {"folder entry before its files", {"a/", "a/b"}, ""},
      {"names sharing a beginning", {"a", "ab/c", "a.b", "a-/d"}, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const fs::path zip = Arquivo(caso.entradas);
    const fs::path saida = Saida();
    if (*caso.erro == '\0') {
      std::vector<std::string> esperado;
      for (const auto& e : caso.entradas)
        if (e.back() != '/') esperado.push_back(e);
      EXPECT_EQ(SafeUnzip::Extract(zip, saida), esperado);
      for (const auto& e : esperado) EXPECT_EQ(Ler(saida / e), "conteúdo") << e;
      continue;
    }
    try {
      (void)SafeUnzip::Extract(zip, saida);
      ADD_FAILURE() << "unpacked";
    } catch (const ZipError& e) {
      bool achou = false;
      std::stringstream alternativas(caso.erro);
      for (std::string a; std::getline(alternativas, a, '|');) achou = achou || std::string(e.what()).find(a) != std::string::npos;
      EXPECT_TRUE(achou) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a ZipError: " << e.what();
    }
    EXPECT_TRUE(Conteudo(saida).empty()) << "written before the check: " << testing::PrintToString(Conteudo(saida));
  }
}

TEST_F(SafeUnzipTest, SizeLimitCountsTheBytesActuallyUnpacked) {
  Escrever(pasta_ / "zeros", std::string(1 << 20, '\0'));
  const fs::path zip = pasta_ / "zeros.zip";
  ASSERT_EQ(fxtest::ExecutarComando({"/usr/bin/python3", FX_SOURCE_ROOT "/tests/app/atualizacao/criar_zip.py", zip.string(),
                                     "zeros=" + (pasta_ / "zeros").string()})
                .codigo,
            0);
  platform::zip::UnzipLimits limite;
  limite.maxTotalBytes = 1000;
  const fs::path saida = Saida();
  EXPECT_THROW((void)SafeUnzip::Extract(zip, saida, limite), ZipError);
  EXPECT_TRUE(Conteudo(saida).empty());
  EXPECT_EQ(SafeUnzip::Extract(zip, saida).size(), 1u);
  for (const char* nome : {"a/../b", "..", "a/./b", "a//b", "C:x", "a\\b", ""})
    EXPECT_FALSE(SafeUnzip::SafeName(nome)) << nome;
  EXPECT_TRUE(SafeUnzip::SafeName("pasta/arquivo.txt"));
}

TEST_F(SafeUnzipTest, ADamagedEntryLeavesTheTargetEmpty) {
  // The second entry's stored bytes are changed after the archive was made:
  // only reading them finds it, after the first entry was written.
  Escrever(pasta_ / "dados", std::string(4096, 'x'));
  const fs::path zip = Arquivo({"primeiro", "segundo"});
  std::string bytes = Ler(zip);
  const auto segundo = bytes.find("segundo");
  ASSERT_NE(segundo, std::string::npos);
  const auto dados = bytes.find("xxxx", segundo);
  ASSERT_NE(dados, std::string::npos) << "the test archive is expected uncompressed";
  bytes[dados + 100] = 'y';
  Escrever(zip, bytes);
  const fs::path saida = Saida();
  EXPECT_THROW((void)SafeUnzip::Extract(zip, saida), ZipError);
  EXPECT_TRUE(Conteudo(saida).empty()) << testing::PrintToString(Conteudo(saida));
  // A target that is not empty, or not there, is refused the same way.
  Escrever(saida / "antes", "x");
  EXPECT_THROW((void)SafeUnzip::Extract(Arquivo({"a"}), saida), ZipError);
  EXPECT_THROW((void)SafeUnzip::Extract(Arquivo({"a"}), pasta_ / "nao-existe"), ZipError);
}

TEST_F(SafeUnzipTest, FromMemoryWhatIsUnpackedIsTheBytesGivenNeverTheFileOfThatName) {
  // The bytes whose signature was checked are unpacked, whatever the archive's
  // path holds by then; every check of a file archive still applies.
  const std::string verificado = Ler(Arquivo({"verificado"}));
  Arquivo({"trocado"});  // a.zip now holds another archive
  const fs::path saida = Saida();
  EXPECT_EQ(SafeUnzip::ExtractBytes((pasta_ / "a.zip").string(), verificado, saida),
            std::vector<std::string>{"verificado"});
  EXPECT_EQ(Conteudo(saida), std::vector<std::string>{"verificado"});
  EXPECT_EQ(Ler(saida / "verificado"), "conteúdo");
  EXPECT_THROW((void)SafeUnzip::ExtractBytes("a.zip", Ler(Arquivo({"../fora"})), Saida()), ZipError);
  EXPECT_THROW((void)SafeUnzip::ExtractBytes("a.zip", "não é um zip", Saida()), ZipError);
  EXPECT_THROW((void)SafeUnzip::ExtractBytes("a.zip", verificado.substr(0, verificado.size() / 2), Saida()), ZipError);
}

}  // namespace
