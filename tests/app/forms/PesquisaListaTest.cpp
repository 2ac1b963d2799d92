// Client-side searches: the expression the simple and advanced searches write
// and what it finds on an in-memory list, quotes matched literally.
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "app/forms/TPesquisaLista.h"
#include "platform/dataset/MemDataSet.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using app::forms::TPesquisaLista;

namespace {

TEST(PesquisaLista, ExpressionsOfTheTwoSearches) {
  struct Caso {
    const char *texto;
    int tipo;
    const char *sort, *esperado;
  };
  const std::vector<std::string> visiveis{"nome", "cidade"};
  const Caso casos[] = {
      {"", 0, "nome", ""},
      {"ab", 0, "nome DESC", "nome like '%ab%'"},
      {"ab", 0, "nome asc, cidade Desc", "nome like '%ab%' or cidade like '%ab%'"},
      {"d'a", 0, "nome", "nome like '%d''a%'"},
      {"5%_\\", 0, "nome", "nome like '%5\\%\\_\\\\%'"},
      {"a b", 1, "", "(nome like '%a%' or cidade like '%a%') and (nome like '%b%' or cidade like '%b%')"},
      {"|a b|", 1, "", "(nome like '%a b%' or cidade like '%a b%')"},
      {"a**a  ", 1, "", "(nome like '%a%' or cidade like '%a%')"},
  };
  for (const auto& c : casos) EXPECT_EQ(TPesquisaLista::Expressao(c.texto, c.tipo, c.sort, visiveis), c.esperado) << c.texto;
  // A list never sorted: the simple search takes the window's default column.
  bool semSort = true;
  EXPECT_EQ(TPesquisaLista::Expressao("x", 0, "", {"nome"}, &semSort), "nome like '%x%'");
  EXPECT_FALSE(semSort);
  EXPECT_EQ(TPesquisaLista::Expressao("x", 0, "", {}, &semSort), "");
  EXPECT_TRUE(semSort) << "neither a sort nor a column";
}

TEST(PesquisaLista, FiltersTheLoadedRows) {
  testsupport::ProgramaTemporario programa("pesquisalista");
  ds::MemDataSet d;
  d.AddColumn("nome", db::FieldType::String);
  d.AddColumn("cidade", db::FieldType::String);
  d.AddRow({db::Value("D'Ávila"), db::Value("Curitiba")});
  d.AddRow({db::Value("Ana"), db::Value("São Paulo")});
  d.AddRow({db::Value("Bruno"), db::Value("Curitiba")});
  d.Open();
  const std::vector<std::string> visiveis{"nome", "cidade"};
  TPesquisaLista::PesquisaFiltrarLista(d, "ana", 0, {});
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Selecione uma Coluna a ser Pesquisada!"});
  EXPECT_EQ(d.RecordCount(), 3) << "with nothing to search in every row shows";
  TPesquisaLista::PesquisaFiltrarLista(d, "ana", 0, {"nome"});
  EXPECT_EQ(d.RecordCount(), 1) << "the default column of a list never sorted";
  d.SetSort("nome");
  TPesquisaLista::PesquisaFiltrarLista(d, "d'á", 0, visiveis);
  EXPECT_EQ(d.RecordCount(), 1) ;
  TPesquisaLista::PesquisaFiltrarLista(d, "curitiba br", 1, visiveis);
  ASSERT_EQ(d.RecordCount(), 1);
  EXPECT_EQ(d.FieldByName("nome").AsString(), "Bruno");
  TPesquisaLista::PesquisaFiltrarLista(d, "", 1, visiveis);
  EXPECT_EQ(d.RecordCount(), 3) << "an empty text removes the filter";
  // A "%" or "_" typed is a character of the name, never a wildcard.
  d.AddRow({db::Value("Desconto 50% a_b"), db::Value("Natal")});
  d.AddRow({db::Value("Desconto 500 axb"), db::Value("Natal")});
  d.Close();
  d.Open();
  for (const char* texto : {"50%", "a_b", "0% A_"}) {
    TPesquisaLista::PesquisaFiltrarLista(d, texto, 0, visiveis);
    ASSERT_EQ(d.RecordCount(), 1) << texto;
    EXPECT_EQ(d.FieldByName("nome").AsString(), "Desconto 50% a_b");
  }
}

// After each keystroke the first match in the list's order is current, also
// when the row current before stays among the matches or was filtered out.
TEST(PesquisaLista, FirstMatchInTheListsOrderIsCurrent) {
  testsupport::ProgramaTemporario programa("pesquisalistaprimeira");
  ds::MemDataSet d;
  d.AddColumn("nome", db::FieldType::String);
  d.AddColumn("uf", db::FieldType::String);
  for (const char* n : {"São Paulo do Potengi|RN", "São Paulo|SP", "Zortéa|SC", "São Paulo das Missões|RS",
                        "Águas de São Pedro|SP", "Santos|SP"}) {
    const std::string t(n);
    d.AddRow({db::Value(t.substr(0, t.find('|'))), db::Value(t.substr(t.find('|') + 1))});
  }
  d.Open();
  d.SetSort("nome");
  struct Caso {
    const char* antes;  // the row current before the keystroke
    const char* texto;
    const char* atual;
  };
  const Caso casos[] = {
      {"Zortéa", "São Paulo", "São Paulo"},             // current filtered out
      {"São Paulo do Potengi", "sao paulo", "São Paulo"},  // current among the matches
      {"Santos", "são", "Águas de São Pedro"},
      {"Santos", "POTENGI", "São Paulo do Potengi"},
  };
  for (const auto& c : casos) {
    TPesquisaLista::PesquisaFiltrarLista(d, "", 0, {});
    ASSERT_TRUE(d.Locate("nome", {db::Value(std::string(c.antes))}));
    TPesquisaLista::PesquisaFiltrarLista(d, c.texto, 0, {});
    EXPECT_EQ(d.FieldByName("nome").AsString(), c.atual) << c.texto;
  }
  // Emptied, every row shows again and the current one stays.
  TPesquisaLista::PesquisaFiltrarLista(d, "", 0, {});
  EXPECT_EQ(d.RecordCount(), 6);
  EXPECT_EQ(d.FieldByName("nome").AsString(), "São Paulo do Potengi");
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

}  // namespace
