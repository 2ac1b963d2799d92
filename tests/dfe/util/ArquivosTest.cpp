/*
 * Exercises the file helpers on real files: splitting and building names, reading and writing, log
 * lines, listing by mask, loading INI data, and two small text routines. Each test works in a
 * folder of its own that starts empty and is removed afterwards, so the listing test can state
 * exact contents. Failures are expected in two styles: reading, writing and INI loading throw
 * EZORoException, while logging stays silent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "dfe/base/EZORoException.h"
#include "dfe/util/Arquivos.h"

using namespace dfe;
namespace fs = std::filesystem;

namespace {
class Arquivos : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    pasta_ = fs::path(FX_TEST_TMP) / ("dfe_util_arquivos_" + std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left behind.
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }
  std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }
  fs::path pasta_;
};
}  // namespace

TEST_F(Arquivos, NamesAndFolders) {
  EXPECT_EQ(IncluirBarraFinal("/tmp/x "), "/tmp/x/");
  EXPECT_EQ(IncluirBarraFinal(" /tmp/x/ "), "/tmp/x/");
  EXPECT_EQ(IncluirBarraFinal(""), "");
  std::string pasta, nome, ext;
  // Only the last dot starts the extension, which keeps its dot, and the folder keeps its final
  // slash.
  SepararNomeArquivo("/a/b/c.d.xml", pasta, nome, ext);
  EXPECT_EQ(pasta, "/a/b/");
  EXPECT_EQ(nome, "c.d");
  EXPECT_EQ(ext, ".xml");
  SepararNomeArquivo("semext", pasta, nome, ext);
  EXPECT_EQ(pasta, "");
  EXPECT_EQ(nome, "semext");
  EXPECT_EQ(ext, "");
  // An empty name falls back to the default one. A name with its own folder and extension
  // overrides both, and a bare name is given both.
  EXPECT_EQ(MontarNomeArquivo("/docs", "dacte", "", ".pdf"), "/docs/dacte.pdf");
  EXPECT_EQ(MontarNomeArquivo("/docs", "dacte", " /outra/nome.txt ", ".pdf"), "/outra/nome.txt");
  EXPECT_EQ(MontarNomeArquivo("/docs/", "dacte", "nome", ".pdf"), "/docs/nome.pdf");
  const auto app = PastaDoAplicativo();
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back(), '/');
  EXPECT_TRUE(fs::is_directory(app));
}

TEST_F(Arquivos, WritingAndReading) {
  const auto f = Caminho("sub/dir/a.xml");
  // Missing folders are created by this call; the same call with false as its third argument,
  // further down, throws instead.
  GravarArquivo(f, "<a/>");
  EXPECT_EQ(LerArquivoTexto(f), "<a/>");
  GravarArquivoTexto(f, "", false, false);  // empty data leaves an existing file untouched
  EXPECT_EQ(LerArquivoTexto(f), "<a/>");
  // With both flags on, the text is added at the end and closed with CR LF; with both off, it
  // replaces the content.
  GravarArquivoTexto(f, "<b/>", true, true);
  EXPECT_EQ(LerArquivoTexto(f), "<a/><b/>\r\n");
  GravarArquivoTexto(f, "x", false, false);
  EXPECT_EQ(LerArquivoTexto(f), "x");
  EXPECT_THROW(GravarArquivo(Caminho("nao/existe/b.xml"), "x", false), EZORoException);
  try {
    LerArquivoTexto(Caminho("falta.txt"));
    ADD_FAILURE();
  } catch (const EZORoException& e) {
    EXPECT_EQ(e.Message(), "Arquivo: " + Caminho("falta.txt") + " não encontrado.");
  }
  GravarArquivoTexto("", "x");  // an empty name does nothing
}

TEST_F(Arquivos, LogLines) {
  const auto log = Caminho("log.txt");
  GravarLinhaLog(log, "um");
  // The last byte is a lone 0xE9, which is not valid UTF-8, and appears as its decimal value 233.
  // Control characters with a known short name appear under that name.
  GravarLinhaLog(log, std::string("a\x01\tb\xE9", 5), true);
  EXPECT_EQ(LerArquivoTexto(log), "um\r\na[SOH][TAB]b[233]\r\n");
  GravarLinhaLog("", "x");
  // A folder name of more than 300 characters exceeds the usual file system limit, so the failure
  // does not depend on the user's rights.
  GravarLinhaLog(Caminho("nao/pode") + std::string(300, 'x') + "/f", "x");  // errors are swallowed
  // The length is given because the text starts with a NUL, which would otherwise end it at once.
  EXPECT_EQ(TraduzirCaracteresControle(std::string("\0\r\n\x1B~\x7F", 6)), "[NUL][CR][LF][ESC]~[127]");
}

TEST_F(Arquivos, Listing) {
  GravarArquivo(Caminho("b.xsd"), "1");
  GravarArquivo(Caminho("A.xsd"), "1");
  GravarArquivo(Caminho("c.txt"), "1");
  // Sets the file times apart; without the pause the newest-first order below could be a tie.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  GravarArquivo(Caminho("a_novo.xsd"), "1");
  EXPECT_TRUE(ExisteArquivoPorMascara(Caminho("*.xsd")));
  EXPECT_FALSE(ExisteArquivoPorMascara(Caminho("*.pdf")));
  std::vector<std::string> lista{"old"};
  // The earlier content of the list is replaced, not extended. The third argument asks for full
  // paths, the fourth picks the sort key, 2 for the name and 1 for the time, and the last reverses
  // the order.
  ListarArquivos(Caminho("*.xsd"), lista, false, 2, false);
  EXPECT_EQ(lista, (std::vector<std::string>{"A.xsd", "a_novo.xsd", "b.xsd"}));
  ListarArquivos(Caminho("*.xsd"), lista, true, 2, true);
  EXPECT_EQ(lista.front(), Caminho("b.xsd"));
  ListarArquivos(Caminho("*.xsd"), lista, false, 1, true);
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista.front(), "a_novo.xsd");  // newest first
  ListarArquivos(Caminho("*.pdf"), lista);
  EXPECT_TRUE(lista.empty());
}

TEST_F(Arquivos, IniTextOrFile) {
  std::vector<std::string> linhas{"velha"};
  // The doubled backslash puts the four characters \x41 into the text, and loading turns them into
  // the letter A.
  CarregarIni("[CTe]\r\nchave=v\\x41lor\r\n", linhas);
  EXPECT_EQ(linhas, (std::vector<std::string>{"[CTe]", "chave=vAlor"}));
  const auto f = Caminho("cfg.ini");
  GravarArquivo(f, "[s]\nk=1\n");
  CarregarIni(f, linhas);
  EXPECT_EQ(linhas, (std::vector<std::string>{"[s]", "k=1"}));
  // None of these is INI text or the name of an existing file, and the 300 letters are too long
  // for a file name, so all four end in the same message.
  struct Caso {
    std::string texto;
    const char* mensagem;
  } ruins[] = {
      {"<xml>texto</xml>", "String INI informada não é válida."},
      {"", "String INI informada não é válida."},
      {"{abc}", "String INI informada não é válida."},
      {std::string(300, 'a'), "String INI informada não é válida."},
  };
  for (const auto& c : ruins) {
    try {
      CarregarIni(c.texto, linhas);
      ADD_FAILURE() << c.texto;
    } catch (const EZORoException& e) {
      EXPECT_EQ(e.Message(), c.mensagem);
    }
  }
  EXPECT_THROW(CarregarIni(Caminho("falta.ini"), linhas), EZORoException);
}

TEST_F(Arquivos, CodesAndScrambling) {
  EXPECT_EQ(ErroSistemaHexa(0x1A2B), "00001A2B");
  EXPECT_EQ(ErroSistemaHexa(0xFFFFFFFF), "FFFFFFFF");

  const std::string dados = "senha-123", chave = "k3y";
  // The same call scrambles and restores. A byte equal to its key byte is left alone, and an empty
  // key changes nothing.
  const auto uma = EmbaralharTexto(dados, chave);
  EXPECT_NE(uma, dados);
  EXPECT_EQ(EmbaralharTexto(uma, chave), dados);
  EXPECT_EQ(EmbaralharTexto("k", "k"), "k");  // a byte equal to its key byte stays
  EXPECT_EQ(EmbaralharTexto("abc", ""), "abc");
}
