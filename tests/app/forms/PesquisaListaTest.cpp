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
  bool semSort = false;
  EXPECT_EQ(TPesquisaLista::Expressao("x", 0, "", visiveis, &semSort), "");
  EXPECT_TRUE(semSort);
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
  TPesquisaLista::PesquisaFiltrarLista(d, "ana", 0, visiveis);
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Selecione uma Coluna a ser Pesquisada!"});
  EXPECT_EQ(d.RecordCount(), 3) << "without a sort every row shows";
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

}  // namespace
