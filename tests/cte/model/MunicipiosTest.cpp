// Completing addresses from the municipality list (NormatizarMunicipios): a
// missing code found by name and state (with or without accents, in any case),
// a missing name and state found by code, everything else written as given;
// the list the program carries when no folder is named, and a list that cannot
// be trusted refused whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FixturasCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "cte/model/TListaMunicipios.h"
#include "platform/files/Pastas.h"

namespace cte {
namespace {

namespace fs = std::filesystem;

// The program's folder as the build lays it out, with the list beside it.
class ProgramaConstruido : public ::testing::Test {
 protected:
  // An empty folder name resolves to Recursos/municipios.csv beside the program file set here, so
  // this must run before a list is asked for without a folder.
  void SetUp() override { platform::files::DefinirArquivoPrograma(fs::path(FX_PROGRAM_DIR) / "fretixcte"); }
  // The setting outlives the fixture object, so it is put back to an empty path for the tests that
  // follow.
  void TearDown() override { platform::files::DefinirArquivoPrograma({}); }
};

// One row of the table: mudar alters an already filled document, and esperado is a piece of text
// that must appear in the written address, so a row may stop at the tag it cares about.
struct Caso {
  const char* nome;
  bool normatizar;
  std::function<void(TCTe&)> mudar;
  const char* esperado;  // the sender's address from cMun to UF as written
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its output instead
// of the bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class CompletarMunicipio : public ProgramaConstruido, public ::testing::WithParamInterface<Caso> {};

// The order matters: the document is filled, then altered by the case, and the option is set
// before GerarXml, which is what completes the address.
TEST_P(CompletarMunicipio, EnderecoEscrito) {
  const Caso& c = GetParam();
  TCTe cte;
  fixturas::Rodoviario(cte);
  c.mudar(cte);
  TCTeXmlWriter w(cte);
  w.Opcoes().NormatizarMunicipios = c.normatizar;
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  const auto i = xml.find("<enderReme>");
  ASSERT_NE(i, std::string::npos);
  // Only the sender's block is searched, so a municipality written elsewhere in the document
  // cannot satisfy the case.
  const std::string ender = xml.substr(i, xml.find("</enderReme>", i) - i);
  EXPECT_NE(ender.find(c.esperado), std::string::npos) << ender;
}

// Zero and empty text stand for missing values. The CEP is not touched, which is why 04571000 from
// the filled document shows up in the expected texts.
void Remetente(TCTe& c, int cMun, const std::string& xMun, const std::string& uf) {
  c.rem.enderReme.cMun = cMun;
  c.rem.enderReme.xMun = xMun;
  c.rem.enderReme.UF = uf;
}

// The state takes part in the search by name: Rio de Janeiro with SP stays 0000000 rather than
// taking 3304557 from RJ. In the search by code a blank name counts as missing, and name and state
// are replaced together: 5300108 with " " and GO gives Brasília and DF. An unknown code such as
// 3599999 is kept, but both name and state come out empty, even though SP was given.
INSTANTIATE_TEST_SUITE_P(
    Tabela, CompletarMunicipio,
    ::testing::Values(
        Caso{"NomeComAcentos", true, [](TCTe& c) { Remetente(c, 0, "São Paulo", "SP"); },
             "<cMun>3550308</cMun><xMun>São Paulo</xMun><CEP>04571000</CEP><UF>SP</UF>"},
        Caso{"NomeSemAcentosMinusculoComBrancos", true, [](TCTe& c) { Remetente(c, 0, "  sao   paulo ", "sp"); },
             "<cMun>3550308</cMun>"},
        Caso{"NomeComApostrofo", true, [](TCTe& c) { Remetente(c, 0, "SANTA BARBARA D'OESTE", "SP"); },
             "<cMun>3545803</cMun>"},
        Caso{"MesmoNomeEmOutroEstado", true, [](TCTe& c) { Remetente(c, 0, "Bom Jesus", "RS"); },
             "<cMun>4302303</cMun><xMun>Bom Jesus</xMun>"},
        Caso{"NomeQueOEstadoNaoTem", true, [](TCTe& c) { Remetente(c, 0, "Rio de Janeiro", "SP"); },
             "<cMun>0000000</cMun><xMun>Rio de Janeiro</xMun>"},
        Caso{"NomeECodigoPeloCodigo", true, [](TCTe& c) { Remetente(c, 3304557, "", ""); },
             "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><CEP>04571000</CEP><UF>RJ</UF>"},
        Caso{"EstadoDoMunicipioVenceODigitado", true, [](TCTe& c) { Remetente(c, 5300108, " ", "GO"); },
             "<cMun>5300108</cMun><xMun>Brasília</xMun><CEP>04571000</CEP><UF>DF</UF>"},
        Caso{"CodigoQueAListaNaoTem", true, [](TCTe& c) { Remetente(c, 3599999, "", "SP"); },
             "<cMun>3599999</cMun><xMun></xMun><CEP>04571000</CEP><UF></UF>"},
        Caso{"CodigoENomeDadosFicamComoEstao", true, [](TCTe& c) { Remetente(c, 3550308, "Mogi das Cruzes", "SP"); },
             "<cMun>3550308</cMun><xMun>Mogi das Cruzes</xMun>"},
        Caso{"Exterior", true,
             [](TCTe& c) {
               // Everything is left empty so that cPais alone decides: the address gets 9999999,
               // EXTERIOR and EX without any entry of the list.
               Remetente(c, 0, "", "");
               c.rem.enderReme.cPais = 1063;
             },
             "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><CEP>04571000</CEP><UF>EX</UF>"},
        Caso{"DesligadoNadaECompletado", false, [](TCTe& c) { Remetente(c, 0, "São Paulo", "SP"); },
             "<cMun>0000000</cMun><xMun>São Paulo</xMun>"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(ProgramaConstruido, ListaDoProgramaEAListaDeUmaPasta) {
  const auto lista = TListaMunicipios::Da("");
  EXPECT_EQ(lista->Quantidade(), 5570u) << "the list the company databases are filled from";
  EXPECT_EQ(TListaMunicipios::ArquivoDa(""), std::string(FX_PROGRAM_DIR) + "/Recursos/municipios.csv");
  // Comparing pointers shows that a blank folder name means the same as an empty one and that both
  // calls share one loaded list.
  EXPECT_EQ(lista.get(), TListaMunicipios::Da(" ").get()) << "read once";

  // A folder of its own, its file replaced: read again.
  const fs::path pasta = fs::path(FX_TEST_TMP) / "municipios-proprios";
  fs::create_directories(pasta);
  // Opening without append truncates what an earlier run left, and the temporary stream closes at
  // the end of the statement, so the text is on disk before the list is read.
  std::ofstream(pasta / "municipios.csv") << "# codigo;uf;nome\n1234567;XX;Cidade Única\n";
  auto propria = TListaMunicipios::Da(pasta.string());
  EXPECT_EQ(propria->CodigoPorNome("CIDADE UNICA", "xx"), 1234567);
  // A folder's list replaces the program's list instead of adding to it, so a name missing from it
  // gives 0.
  EXPECT_EQ(propria->CodigoPorNome("São Paulo", "SP"), 0);
  // Changed afterwards (its time set apart, whatever the file system's clock grain).
  const auto antes = fs::last_write_time(pasta / "municipios.csv");
  std::ofstream(pasta / "municipios.csv", std::ios::app) << "7654321;XX;Outra\n";
  fs::last_write_time(pasta / "municipios.csv", antes + std::chrono::hours(1));
  EXPECT_EQ(TListaMunicipios::Da(pasta.string())->PorCodigo(7654321)->nome, "Outra");
}

// In several cases the first line is a good São Paulo entry, the very one the document needs. The
// error must still come, which shows that one bad line refuses the whole list instead of being
// skipped.
TEST(ListaMunicipiosHostil, RecusadaInteiraNomeandoArquivoELinha) {
  const fs::path base = fs::path(FX_TEST_TMP) / "municipios-hostis";
  struct CasoLista {
    const char* nome;
    std::function<void(const fs::path&)> escrever;
    const char* motivo;
  } casos[] = {
      {"ausente", [](const fs::path&) {}, ": não encontrada"},
      {"codigo curto", [](const fs::path& a) { std::ofstream(a) << "3550308;SP;São Paulo\n355030;SP;Outra\n"; },
       ": linha 2 inválida"},
      {"sem estado", [](const fs::path& a) { std::ofstream(a) << "# lista\n\n3550308;;São Paulo\n"; },
       ": linha 3 inválida"},
      {"nome longo", [](const fs::path& a) { std::ofstream(a) << "3550308;SP;" << std::string(61, 'a') << "\n"; },
       ": linha 1 inválida"},
      {"estado de tres letras", [](const fs::path& a) { std::ofstream(a) << "3550308;SPX;São Paulo\n"; },
       ": linha 1 inválida"},
      {"estado com algarismo", [](const fs::path& a) { std::ofstream(a) << "3550308;S1;São Paulo\n"; },
       ": linha 1 inválida"},
      {"estado de um caractere de dois bytes", [](const fs::path& a) { std::ofstream(a) << "3550308;É;São Paulo\n"; },
       ": linha 1 inválida"},
      {"nome com controle",
       [](const fs::path& a) { std::ofstream(a) << "3550308;SP;São Paulo\n3304557;RJ;Rio\x1b[31m de Janeiro\n"; },
       ": linha 2 inválida"},
      {"nome com C1", [](const fs::path& a) { std::ofstream(a) << "3550308;SP;S\xc2\x85o Paulo\n"; },
       ": linha 1 inválida"},
      {"nome fora do UTF-8", [](const fs::path& a) { std::ofstream(a) << "3550308;SP;S\xe3o Paulo\n"; },
       ": linha 1 inválida"},
      {"codigo repetido",
       [](const fs::path& a) { std::ofstream(a) << "3550308;SP;São Paulo\n3550308;SP;Sampa\n"; },
       ": código 3550308 repetido na linha 2"},
      {"grande demais",
       [](const fs::path& a) {
         std::ofstream f(a);
         f << "3550308;SP;São Paulo\n";
         // This line alone exceeds the limit, and it is a comment, so the size is the only reason
         // left to refuse the file.
         f << '#' << std::string(TListaMunicipios::kTamanhoMaximo, 'x') << "\n";
       },
       ": maior que 4 MiB"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path pasta = base / c.nome;
    // Removes what an earlier run left; the "ausente" case depends on it, since it writes nothing
    // and needs an empty folder.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    c.escrever(pasta / "municipios.csv");
    TCTe cte;
    fixturas::Rodoviario(cte);
    // A missing code with name and state given forces a search by name, and with it the reading of
    // the list.
    Remetente(cte, 0, "São Paulo", "SP");
    TCTeXmlWriter w(cte);
    w.Opcoes().NormatizarMunicipios = true;
    w.Opcoes().PathArquivoMunicipios = pasta.string();
    // Stays empty if GerarXml raises nothing, and then the comparison with the full message fails.
    std::string erro;
    try {
      (void)w.GerarXml();
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, "Lista de municípios " + (pasta / "municipios.csv").string() + c.motivo);
  }
}

}  // namespace
}  // namespace cte
