// The settings-file reader and writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ini/IniFile.h"

using platform::ini::IniFile;

namespace {

// Binary mode keeps the line ends exactly as given, and the unnamed stream closes at the end of
// its statement, so the content is on disk before the path is returned.
std::filesystem::path Arquivo(const std::string& nome, const std::string& conteudo) {
  const auto dir = std::filesystem::path(FX_TEST_TMP) / "ini";
  std::filesystem::create_directories(dir);
  const auto p = dir / nome;
  std::ofstream(p, std::ios::binary) << conteudo;
  return p;
}

TEST(IniFile, ReadsSectionsAndKeysIgnoringCase) {
  const auto p = Arquivo("leitura.ini",
                         "\xEF\xBB\xBF; comment\r\n[bd]\r\nhost = 10.0.0.5 \r\nnome=\r\n# other comment\r\n"
                         "[DadosBanco]\r\nPorta=abc\r\nlogin=fretix\r\nlogin=segundo\r\nsem igual\r\n[vazia]\r\n");
  const IniFile ini(p);
  struct Caso {
    const char *secao, *chave, *padrao, *esperado;
  };
  // A key present with no value yields an empty text, not the default: nome gives "" although
  // fretix is offered. Of the two login lines the first wins. Spaces around the name and the value
  // are dropped.
  const Caso casos[] = {
      {"bd", "host", "x", "10.0.0.5"},  {"BD", "HOST", "x", "10.0.0.5"}, {"bd", "nome", "fretix", ""},
      {"bd", "usuario", "def", "def"},  {"dadosbanco", "login", "", "fretix"}, {"nada", "host", "d", "d"},
  };
  for (const auto& c : casos) EXPECT_EQ(ini.ReadString(c.secao, c.chave, c.padrao), c.esperado) << c.secao << "/" << c.chave;
  EXPECT_EQ(ini.ReadInteger("dadosbanco", "porta", 5432), 5432) << "not a number: the default";
  EXPECT_TRUE(ini.HasKey("bd", "nome"));
  // Names come back in the file's own spelling and order, and a section without keys is still
  // listed. The byte order mark and the line without an equals sign leave no trace.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"bd", "DadosBanco", "vazia"}));
  EXPECT_FALSE(IniFile(p.parent_path() / "faltando.ini").Exists());
  EXPECT_EQ(IniFile(p.parent_path() / "faltando.ini").ReadString("bd", "host", "127.0.0.1"), "127.0.0.1");
}

TEST(IniFile, WritesThroughATemporaryFileRenamedIntoPlace) {
  const auto p = Arquivo("escrita.ini", "[CertificadoCTe]\r\n12345678000190=AB01\r\n");
  IniFile ini(p);
  ini.WriteString("CertificadoCTe", "12345678000190", "CD02");
  // A raw line break would end the value and let linha2 be read back as a line of its own, so it
  // is stored as a space.
  ini.WriteString("novo", "chave", "linha1\nlinha2");
  ini.Save();
  const IniFile relido(p);
  EXPECT_EQ(relido.ReadString("certificadocte", "12345678000190"), "CD02");
  EXPECT_EQ(relido.ReadString("novo", "chave"), "linha1 linha2") << "a line break cannot start a new key";
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
    EXPECT_EQ(e.path().extension(), ".ini") << "no temporary file left: " << e.path();
  // The same object can be changed and saved again after a first Save.
  ini.EraseKey("novo", "chave");
  ini.Save();
  EXPECT_FALSE(IniFile(p).HasKey("novo", "chave"));
  IniFile semPasta(p.parent_path() / "nao-existe" / "x.ini");
  // Setting a value does not need the folder; the failure comes from Save, which has to create a
  // file there.
  semPasta.WriteString("a", "b", "c");
  EXPECT_THROW(semPasta.Save(), std::filesystem::filesystem_error);
}

TEST(IniFile, RepeatedNamesInAnyCaseKeepTheFirstValueAndTheFileOrder) {
  const auto p = Arquivo("repetidas.ini",
                         "[Geral]\r\nB=1\r\na=2\r\n[outra]\r\nx=9\r\n[GERAL]\r\nb=3\r\nC=4\r\nA=5\r\n");
  IniFile ini(p);
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Geral", "outra"}));
  // The second [GERAL] merges into the first: its b and A are dropped as repeats, and C joins at
  // the end.
  EXPECT_EQ(ini.Keys("geral"), (std::vector<std::string>{"B", "a", "C"}));
  struct Caso {
    const char *chave, *esperado;
  };
  for (const Caso& c : {Caso{"b", "1"}, Caso{"A", "2"}, Caso{"c", "4"}})
    EXPECT_EQ(ini.ReadString("gErAl", c.chave), c.esperado) << c.chave;

  // Erasing a key in the middle leaves the later ones found, and rewriting
  // one changes it in place.
  ini.EraseKey("GERAL", "A");
  // An existing key keeps its spelling and place, so writing c changes the line C; the new key d
  // goes last.
  ini.WriteString("geral", "c", "40");
  ini.WriteString("geral", "d", "50");
  EXPECT_FALSE(ini.HasKey("geral", "a"));
  EXPECT_EQ(ini.ReadString("geral", "C"), "40");
  EXPECT_EQ(ini.Keys("geral"), (std::vector<std::string>{"B", "C", "d"}));
  ini.Save();
  std::ifstream in(p, std::ios::binary);
  const std::string texto{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The whole file is compared: CRLF ends, a blank line after each section, and the repeated
  // section gone.
  EXPECT_EQ(texto, "[Geral]\r\nB=1\r\nC=40\r\nd=50\r\n\r\n[outra]\r\nx=9\r\n\r\n");
}

TEST(IniFile, OversizedFileReadsAsEmpty) {
  // The filler is one long comment, and host stands before it, so a reader that took in the file
  // would find x. Getting the default shows that size alone rules the file out.
  const auto p = Arquivo("grande.ini", "[bd]\r\nhost=x\r\n" + std::string(5 * 1024 * 1024, ';'));
  EXPECT_EQ(IniFile(p).ReadString("bd", "host", "padrao"), "padrao");
}

}  // namespace
