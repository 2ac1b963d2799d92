// A user report stored in the report tables over a small register, printed to PDF
// without any window and read back with the PDF tools; the filters of the prompt as a
// table of cases against the test cluster.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "DbTestSuite.h"
#include "FerramentasPdf.h"
#include "ShellTestSupport.h"
#include "app/reports/ERelatorioUsuario.h"
#include "app/reports/TDadosRelatorio.h"
#include "app/reports/TFormatoRelatorio.h"
#include "app/reports/TImpressaoRelatorio.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "platform/dataset/Query.h"

namespace ds = platform::dataset;
namespace db = platform::db;
using namespace app::reports;

namespace {

// The register's list text; its WHERE (active rows only) is not part of a report.
const std::string kSqlModulo =
    "select codigo, nome, quantidade, valor, data, ativo from amostra where ativo order by codigo";

class RelatorioPdf : public testsupport::DbTestSuite {
 protected:
  // The schema, once per suite: each case gets a copy.
  void PrepararBanco() override {
    app::TAtualizacaoBanco a;
    const auto r = a.AtualizaBanco(database().params(), programa.alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
  }
  void SetUp() override {
    DbTestSuite::SetUp();
    fxtest::AppQt();
    conn().ExecuteRaw(
        "drop table if exists amostra; create table amostra (codigo serial primary key, nome varchar(60), "
        "quantidade integer, valor double precision, data date, ativo boolean)");
    conn().ExecuteRaw("delete from relatorio; delete from relatoriocampo; delete from relatoriofiltro; "
                      "delete from relatorioordenacao; delete from emitente");
    conn().ExecuteRaw("insert into emitente (razaosocial) values ('Transportes D''Ávila Ltda')");
  }

  // 140 rows: quantidade i % 10, valor i * 12.5 + 1000, data 2024-01-01 + i % 3,
  // every other row inactive (the list's WHERE would hide them; the report does not).
  void Linhas() {
    conn().ExecuteRaw(
        "insert into amostra (nome, quantidade, valor, data, ativo) select 'Item ' || lpad(i::text, 3, '0'), i % 10, "
        "i * 12.5 + 1000, date '2024-01-01' + (i % 3), i % 2 = 0 from generate_series(1, 140) i");
  }

  // The fixture report: a hidden key column, text, integer and currency columns with
  // totals, a calculated column, a filter on quantidade and two sort keys.
  int Relatorio(const std::string& orientacao) {
    const db::Result r = conn().Execute(
        "insert into relatorio (nomerelatorio, modulo, orientacao) values ('Itens por Quantidade', 'Amostra', "
        ":orientacao) returning codrelatorio",
        {{"orientacao", orientacao}});
    const int cod = r.field(0, 0).AsInt32();
    const db::Params p{{"cod", cod}};
    conn().Execute(
        "insert into relatoriocampo (codrelatorio, campo, caption, posicao, visivel, largura, totalizar, tipocampo, "
        "alinhamento, formula, formato) values "
        "(:cod, 'codigo', 'Código', 0, false, 60, false, 'TIntegerField', 'Esquerda', '', 'Nenhuma'), "
        "(:cod, 'nome', 'Nome', 1, true, 200, false, 'TStringField', 'Esquerda', '', 'Nenhuma'), "
        "(:cod, 'quantidade', 'Quantidade', 2, true, 90, true, 'TIntegerField', 'Direita', '', 'Nenhuma'), "
        "(:cod, 'valor', 'Valor', 3, true, 120, true, 'TFloatField', 'Direita', '', 'R$ 2 Casas Decimais'), "
        "(:cod, '', 'Total Item', 4, true, 120, false, 'Calculado', 'Direita', '\"quantidade\" * \"VALOR\"', "
        "'2 Casas Decimais')",
        p);
    conn().Execute(
        "insert into relatoriofiltro (codrelatorio, filtro, campo, caption, valorpadrao, tipocampo) values "
        "(:cod, 'Maior ou Igual', 'quantidade', 'Quantidade', '1', 'TIntegerField')",
        p);
    conn().Execute(
        "insert into relatorioordenacao (codrelatorio, campo, caption, decrescente, posicao) values "
        "(:cod, 'data', 'Data', true, 0), (:cod, 'nome', 'Nome', false, 1)",
        p);
    return cod;
  }

  std::string Pdf(int cod, const std::string& nome) {
    // A folder per print: the tests of this file run in parallel processes.
    const std::string arquivo = fxtest::PastaTeste("relatorio-pdf-" + nome) + "/" + nome + ".pdf";
    TImpressaoRelatorio::GravarPdf(conn(), cod, kSqlModulo, {}, {"1"}, arquivo,
                                   QDateTime(QDate(2026, 12, 16), QTime(10, 30, 0)));
    return arquivo;
  }

  testsupport::ProgramaTemporario programa{"relatoriopdf"};
};

TEST_F(RelatorioPdf, PortraitReportPrintsHeadingsCellsTotalsAndPageNumbers) {
  Linhas();
  const std::string pdf = Pdf(Relatorio("Retrato"), "retrato");
  // 126 rows pass the filter (14 have quantidade 0). A4 portrait with 5 mm margins has
  // 1084.72 units; the page footer takes 17.01, leaving 1067.72. Page 1: title 64.25 +
  // headings 21.01, then floor((1067.72 - 85.26) / 17.01) = 57 rows; later pages:
  // floor((1067.72 - 21.01) / 17.01) = 61 rows. 57 + 61 = 118, so page 3 holds the
  // last 8 rows and the totals line.
  const std::string info = fxtest::PdfInfo(pdf);
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;

  const std::string t = fxtest::PdfTexto(pdf);
  for (const char* s : {"Itens por Quantidade", "Transportes D'Ávila Ltda", "16/12/2026", "10:30:00", "Nome",
                        "Quantidade", "Valor", "Total Item", "1 de 3", "2 de 3", "3 de 3"})
    EXPECT_NE(t.find(s), std::string::npos) << s;
  EXPECT_EQ(t.find("Código"), std::string::npos) << "hidden column printed";
  EXPECT_EQ(t.find("Item 010"), std::string::npos) << "a row with quantidade 0 passed the filter";
  // Row 18: quantidade 8, valor 1225 -> R$ 1.225,00 and 8 * 1225 = 9800,00.
  EXPECT_NE(t.find("R$ 1.225,00"), std::string::npos);
  EXPECT_NE(t.find("9800,00"), std::string::npos);
  // Sorted by data descending, then nome: i % 3 == 2 first, Item 002 leads.
  EXPECT_LT(t.find("Item 002"), t.find("Item 001"));
  EXPECT_LT(t.find("Item 137"), t.find("Item 003"));
  // Totals over the filtered rows.
  long long somaQ = 0;
  double somaV = 0, somaT = 0;
  for (int i = 1; i <= 140; ++i) {
    if (i % 10 == 0) continue;
    somaQ += i % 10;
    somaV += i * 12.5 + 1000;
    somaT += (i % 10) * (i * 12.5 + 1000);
  }
  EXPECT_NE(t.find(std::to_string(somaQ)), std::string::npos) << somaQ;
  EXPECT_NE(t.find(*TFormatoRelatorio::Formatar(somaV, "R$ 2 Casas Decimais")), std::string::npos);
  EXPECT_NE(t.find(*TFormatoRelatorio::Formatar(somaT, "2 Casas Decimais")), std::string::npos);
  // The totals come after the last row, on the last page.
  EXPECT_GT(t.find(std::to_string(somaQ)), t.find("2 de 3"));

  // Odd lines shaded RGB 228: the first data row starts at 5 mm + 85.26 units (page 1),
  // at 96 dpi one pixel per unit; the spot right of the columns has no text.
  const auto paginas = fxtest::PdfParaPng(pdf, fxtest::PastaTeste("relatorio-png") + "/pagina", 96);
  ASSERT_EQ(paginas.size(), 3u);
  QImage img(QString::fromStdString(paginas[0]));
  ASSERT_FALSE(img.isNull());
  const int x = 19 + 700;
  const double topo = 18.9 + 85.26;
  const QColor linha1 = img.pixelColor(x, static_cast<int>(topo + 8.5));
  const QColor linha2 = img.pixelColor(x, static_cast<int>(topo + 17.0 + 8.5));
  const QColor linha3 = img.pixelColor(x, static_cast<int>(topo + 34.0 + 8.5));
  EXPECT_NEAR(linha1.red(), 228, 3);
  EXPECT_NEAR(linha1.green(), 228, 3);
  EXPECT_EQ(linha2.red(), 255);
  EXPECT_NEAR(linha3.red(), 228, 3);
}

TEST_F(RelatorioPdf, LandscapeForAnyOrientationButRetratoAndNoZebraWhenOff) {
  Linhas();
  const int cod = Relatorio("retrato");  // not exactly "Retrato"
  conn().Execute("update relatorio set zebrado = false where codrelatorio = :c", {{"c", cod}});
  const std::string pdf = Pdf(cod, "paisagem");
  // Landscape: 755.91 units high, 738.90 above the page footer. Page 1 takes
  // floor((738.90 - 85.26) / 17.01) = 38 rows, later pages floor((738.90 - 21.01) / 17.01)
  // = 42: 38 + 42 + 42 = 122, page 4 has 4 rows and the totals.
  const std::string info = fxtest::PdfInfo(pdf);
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
  const auto paginas = fxtest::PdfParaPng(pdf, fxtest::PastaTeste("relatorio-png-paisagem") + "/pagina", 96);
  ASSERT_EQ(paginas.size(), 4u);
  QImage img(QString::fromStdString(paginas[0]));
  EXPECT_EQ(img.pixelColor(19 + 900, static_cast<int>(18.9 + 85.26 + 8.5)).red(), 255);
}

TEST_F(RelatorioPdf, FiltersBindTheirValues) {
  conn().ExecuteRaw(
      "insert into amostra (nome, quantidade, valor, data, ativo) values "
      "('D''Ávila', 1, 10.5, '2024-08-15', true), ('x'' or ''1''=''1', 2, 20, '2024-08-16', false), "
      "('50% off', 3, 30.25, '2025-01-01', null), ('Ana_Maria', 4, 0, null, true), ('ana', 5, 5, '2024-08-15', true)");
  struct Caso {
    const char *campo, *tipo, *operador, *valor;
    std::vector<std::string> nomes;  // sorted by nome
  };
  const std::vector<std::string> todos = {"50% off", "Ana_Maria", "D'Ávila", "ana", "x' or '1'='1"};
  const Caso casos[] = {
      {"quantidade", "TIntegerField", "Maior ou Igual", "4", {"Ana_Maria", "ana"}},
      {"quantidade", "TIntegerField", "Diferente", "007", todos},
      {"quantidade", "TIntegerField", "Igual", "", todos},  // empty: no condition
      {"valor", "TFloatField", "Menor", "10,5", {"Ana_Maria", "ana"}},
      {"valor", "TFloatField", "Maior", "  ", todos},
      {"nome", "TStringField", "Igual", "ana", {"ana"}},
      {"nome", "TStringField", "Igual", "x' or '1'='1", {"x' or '1'='1"}},
      {"nome", "TStringField", "Igual", "", {}},  // compares with the empty text
      {"nome", "TStringField", "Contém", "' or 1=1 --", {}},
      {"nome", "TStringField", "Contém", "%", {"50% off"}},
      {"nome", "TStringField", "Contém", "a_m", {"Ana_Maria"}},
      {"nome", "TStringField", "Não Contém", "a", {"50% off", "x' or '1'='1"}},
      {"nome", "TStringField", "Não Contém", "'; drop table amostra; --", todos},
      {"data", "TDateField", "Igual", "15/08/2024", {"D'Ávila", "ana"}},
      {"data", "TDateField", "Maior ou Igual", "16/08/2024", {"50% off", "x' or '1'='1"}},
      {"data", "TDateField", "Menor", "", todos},
  };
  for (const auto& c : casos) {
    TDefinicaoRelatorio d;
    d.filtros.push_back({0, c.operador, c.campo, c.campo, "", c.tipo});
    d.ordenacoes.push_back({"nome", "Nome", false, 0});
    ds::Query q(conn());
    TDadosRelatorio::Preparar(q, kSqlModulo, {}, d, {c.valor});
    std::vector<std::string> nomes;
    for (q.First(); !q.Eof(); q.Next()) nomes.push_back(q.FieldByName("nome").AsString());
    std::vector<std::string> esperado = c.nomes;
    // The client sort orders ignoring case and accents.
    std::vector<std::string> ordenado;
    for (const auto& n : todos)
      if (std::find(esperado.begin(), esperado.end(), n) != esperado.end()) ordenado.push_back(n);
    std::sort(nomes.begin(), nomes.end());
    std::sort(ordenado.begin(), ordenado.end());
    EXPECT_EQ(nomes, ordenado) << c.campo << " " << c.operador << " [" << c.valor << "]";
  }
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from amostra").field(0, 0).AsInt64(), 5);
}

TEST_F(RelatorioPdf, ValuesThatDoNotReadAndStaleFieldsAreRefusedAndNothingPrinted) {
  struct Caso {
    TFiltroRelatorio filtro;
    std::string valor;
  } casos[] = {
      {{0, "Igual", "quantidade", "Quantidade", "", "TIntegerField"}, "1; drop table amostra"},
      {{0, "Igual", "valor", "Valor", "", "TFloatField"}, "abc"},
      {{0, "Igual", "data", "Data", "", "TDateField"}, "31/02/2024"},
      {{0, "Parecido", "nome", "Nome", "", "TStringField"}, "x"},
  };
  for (const auto& c : casos) {
    TDefinicaoRelatorio d;
    d.filtros.push_back(c.filtro);
    ds::Query q(conn());
    EXPECT_THROW(TDadosRelatorio::Preparar(q, kSqlModulo, {}, d, {c.valor}), ERelatorioUsuario) << c.valor;
  }
  // A filter's, sort key's or column's field that the list's SELECT no longer has.
  for (const char* sql : {"update relatoriofiltro set campo = 'quantidade\" or 1=1 --' where codrelatorio = :c",
                          "update relatorioordenacao set campo = 'peso' where codrelatorio = :c and posicao = 1",
                          "update relatoriocampo set campo = 'codigo; delete from amostra' where codrelatorio = :c and "
                          "campo = 'nome'"}) {
    const int copia = Relatorio("Retrato");
    conn().Execute(sql, {{"c", copia}});
    const std::string arquivo = fxtest::PastaTeste("relatorio-recusado") + "/r.pdf";
    try {
      TImpressaoRelatorio::GravarPdf(conn(), copia, kSqlModulo, {}, {"1"}, arquivo);
      ADD_FAILURE() << "printed with " << sql;
    } catch (const ERelatorioUsuario& e) {
      EXPECT_NE(std::string(e.what()).find("não existe mais na lista"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(arquivo));
  }
}

}  // namespace
