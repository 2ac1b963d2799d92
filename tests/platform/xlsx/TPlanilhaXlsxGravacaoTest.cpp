// Saving: a spreadsheet is replaced only by a whole new one; a save that fails
// (no folder, a folder in the way, the disk filling half-way) leaves what was
// there and no temporary file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DiscoCheio.h"
#include "platform/xlsx/TPlanilhaXlsx.h"

namespace {

namespace fs = std::filesystem;
using platform::xlsx::EPlanilhaXlsx;
using platform::xlsx::TPlanilhaXlsx;

std::string PastaNova(const std::string& nome) {
  const fs::path p = fs::path(FX_TEST_TMP) / "platform_xlsx" / nome;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

std::string Conteudo(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Arquivos(const std::string& pasta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

void SalvarSimples(const std::string& arquivo, const std::string& texto) {
  TPlanilhaXlsx p("Aba");
  p.Texto(texto);
  p.SalvarComo(arquivo);
}

TEST(GravacaoXlsx, SubstituiArquivoExistenteSemDeixarTemporario) {
  const std::string pasta = PastaNova("substitui");
  const std::string arquivo = pasta + "/relação.xlsx";
  SalvarSimples(arquivo, "primeira");
  const std::string antes = Conteudo(arquivo);
  SalvarSimples(arquivo, "segunda versão");
  const std::string depois = Conteudo(arquivo);
  EXPECT_NE(antes, depois);
  EXPECT_NE(depois.find("PK"), std::string::npos);
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"relação.xlsx"});
}

TEST(GravacaoXlsx, PastaInexistenteFalhaNomeandoOArquivo) {
  const std::string pasta = PastaNova("sem_pasta");
  const std::string arquivo = pasta + "/não existe/r.xlsx";
  try {
    SalvarSimples(arquivo, "x");
    FAIL() << "sem exceção";
  } catch (const EPlanilhaXlsx& e) {
    EXPECT_EQ(e.Arquivo(), arquivo);
    EXPECT_NE(std::string(e.what()).find(arquivo), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Arquivos(pasta).empty());
}

TEST(GravacaoXlsx, PastaNoLugarDoArquivoFicaIntacta) {
  const std::string pasta = PastaNova("pasta_no_lugar");
  const std::string alvo = pasta + "/r.xlsx";
  fs::create_directory(alvo);
  std::ofstream(alvo + "/dentro.txt") << "fica";
  EXPECT_THROW(SalvarSimples(alvo, "x"), EPlanilhaXlsx);
  EXPECT_TRUE(fs::is_directory(alvo));
  EXPECT_EQ(Conteudo(alvo + "/dentro.txt"), "fica");
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"r.xlsx"});
}

// The disk "fills" while the new file is written: only a few kilobytes fit,
// the new spreadsheet needs far more. The old one must come through byte for
// byte, with no temporary file left beside it.
TEST(GravacaoXlsx, FalhaNoMeioDaGravacaoPreservaAPlanilhaAnterior) {
  const std::string pasta = PastaNova("falha_no_meio");
  const std::string arquivo = pasta + "/r.xlsx";
  SalvarSimples(arquivo, "a anterior");
  const std::string antes = Conteudo(arquivo);

  TPlanilhaXlsx p("Aba");
  unsigned x = 12345;
  for (int linha = 0; linha < 2000; ++linha) {
    p.NovaLinha();
    for (int c = 0; c < 5; ++c) {
      x = x * 1103515245u + 12345u;  // text that does not compress away
      p.Texto(std::to_string(x) + std::to_string(x * 7u));
    }
  }
  EXPECT_EQ(fxtest::GravarComDiscoCheio<EPlanilhaXlsx>(4096, [&] { p.SalvarComo(arquivo); }), 0)
      << "1: gravou sem falhar; 2: outra exceção";
  EXPECT_EQ(Conteudo(arquivo), antes);
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{"r.xlsx"});
}

}  // namespace
