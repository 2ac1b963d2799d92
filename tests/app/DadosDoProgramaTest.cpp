// The program's run-time data (everything under data/ of the repository) lands
// beside its executable, where the program looks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Conteudo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kPastaDoPrograma = fs::path(FX_APP_EXE).parent_path();
const fs::path kDados = fs::path(FX_SOURCE_ROOT) / "data";

TEST(DadosDoPrograma, CadaArquivoDeDataEstaAoLadoDoExecutavelIgual) {
  int arquivos = 0;
  for (auto it = fs::recursive_directory_iterator(kDados); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relativo = fs::relative(it->path(), kDados);
    // The local database cluster of older checkouts is run-time state, not data.
    if (it.depth() == 0 && relativo == "pg") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    ++arquivos;
    const fs::path copia = kPastaDoPrograma / relativo;
    ASSERT_TRUE(fs::is_regular_file(copia)) << copia;
    EXPECT_EQ(Conteudo(copia), Conteudo(it->path())) << relativo;
  }
  EXPECT_GT(arquivos, 0);
}

TEST(DadosDoPrograma, SchemasDoCTeNaPastaQueOProgramaLe) {
  for (const char* nome : {"cte_v4.00.xsd", "cteModalRodoviario_v4.00.xsd", "eventoCTe_v4.00.xsd",
                           "xmldsig-core-schema_v1.01.xsd"})
    EXPECT_TRUE(fs::is_regular_file(kPastaDoPrograma / "Schemas" / "CTe" / nome)) << nome;
}

TEST(DadosDoPrograma, TabelaDeServicosOndeOComponenteAProcura) {
  // The component reads "<folder of the executable>/Recursos/<ResourceName>.ini";
  // without it every service address lookup fails with "Recurso ... não encontrado".
  const fs::path tabela = kPastaDoPrograma / "Recursos" / "ZORoCTeServicos.ini";
  ASSERT_TRUE(fs::is_regular_file(tabela)) << tabela;
  EXPECT_NE(Conteudo(tabela).find("[CTe_"), std::string::npos);
}

}  // namespace
