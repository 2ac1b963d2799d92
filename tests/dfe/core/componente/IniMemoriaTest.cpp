// The in-memory INI text the component reads its parameters and events from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/core/componente/TIniMemoria.h"

namespace {

// Sections whose names differ only in case are read as one: "evento" draws on both [Evento] and
// [EVENTO], so tpAmb gives 2 from the first and nSeqEvento gives 3 from the second.
TEST(IniMemoria, NamesInAnyCaseFindTheFirstValueInFileOrder) {
  dfe::TIniMemoria ini;
  ini.SetStrings({"; comentario", "[Evento]", " idLote = 12 ", "tpAmb=2", "# outro", "IDLOTE=99", "sem igual",
                  "[infEvento]", "chCTe=1", "[EVENTO]", "tpamb=1", "nSeqEvento=3", "[vazia]"});
  struct Caso {
    const char *secao, *chave, *esperado;
  } casos[] = {
      {"evento", "IDLOTE", "12"},    {"EVENTO", "tpAmb", "2"},      {"Evento", "nseqevento", "3"},
      {"INFEVENTO", "chcte", "1"},   {"evento", "sem igual", "-"},  {"nada", "idLote", "-"},
      {"vazia", "x", "-"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ini.ReadString(c.secao, c.chave, "-"), c.esperado) << c.secao << "/" << c.chave;
  // Repeats such as IDLOTE are listed once, in the spelling met first, and a line without an
  // equals sign is no key.
  EXPECT_EQ(ini.ReadSection("evento"), (std::vector<std::string>{"idLote", "tpAmb", "nSeqEvento"}));
  // [vazia] holds no keys and still counts as existing.
  EXPECT_TRUE(ini.SectionExists("VAZIA"));
  // A second text replaces the first whole.
  ini.SetStrings({"[outra]", "a=1"});
  EXPECT_FALSE(ini.SectionExists("evento"));
  EXPECT_EQ(ini.ReadString("OUTRA", "A"), "1");
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists("outra"));
}

}  // namespace
