// Read-back by three readers that know nothing of the writer: openpyxl, the
// program's own spreadsheet reader and the office suite's converter to CSV.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Comando.h"
#include "framework/dao/TvxExcelReader.h"
#include "platform/xlsx/TPlanilhaXlsx.h"

namespace {

namespace fs = std::filesystem;
using platform::xlsx::TPlanilhaXlsx;
using vx::TDateTime;

std::string Pasta() {
  const std::string p = std::string(FX_TEST_TMP) + "/platform_xlsx/leitura";
  fs::create_directories(p);
  return p;
}

// A listing the way the participant export lays one out: four lines of
// title above the frozen header row, then the documents.
std::string Relacao() {
  TPlanilhaXlsx p("Relação de CT-e");
  p.Largura(1, 18);
  p.Largura(2, 10.5);
  p.Largura(3, 46);
  p.Largura(4, 14);
  p.Largura(5, 30);
  p.CongelarLinhas(5);
  p.Negrito("Relação de CT-e");
  p.NovaLinha();
  p.Texto("Participante:");
  p.Texto("A-B- Transportes");
  p.NovaLinha();
  p.Texto("Período:");
  p.Texto("01/03/2025 a 31/03/2025");
  p.NovaLinha();
  p.NovaLinha();
  for (const char* t : {"Emissão", "Número", "Chave", "Valor", "Situação"}) p.Cabecalho(t);
  p.NovaLinha();
  p.DataHora(TDateTime::Encode(2025, 3, 15, 10, 30));
  p.Inteiro(1234);
  p.Texto("35250312345678000195570010000012341000012345");
  p.Decimal(1500);
  p.Texto("Exportado");
  p.NovaLinha();
  p.Data(TDateTime::Encode(2025, 3, 16, 18, 45));
  p.Inteiro(-42);
  p.Vazio();
  p.Decimal(1234.56);
  p.Texto("Não processado & <erro> \"x\"");
  const std::string arquivo = Pasta() + "/relacao.xlsx";
  p.SalvarComo(arquivo);
  return arquivo;
}

// Titles in row 1, as the program's reader expects them.
std::string Tabela() {
  TPlanilhaXlsx p("Dados");
  for (const char* t : {"Código", "Nome", "Valor", "Emissão", "Autorizado em"}) p.Cabecalho(t);
  p.NovaLinha();
  p.Inteiro(1);
  p.Texto("Ação \"teste\" & cia");
  p.Decimal(3500.51);
  p.Data(TDateTime::Encode(2025, 3, 15));
  p.DataHora(TDateTime::Encode(2025, 3, 15, 12, 0));
  p.NovaLinha();
  p.Inteiro(-42);
  p.Texto("linha 1\nlinha 2");
  p.Decimal(1e-5);
  p.Vazio();
  p.DataHora(TDateTime::Encode(2024, 2, 29, 23, 59));
  const std::string arquivo = Pasta() + "/tabela.xlsx";
  p.SalvarComo(arquivo);
  return arquivo;
}

// Values no sheet can hold as given: U+FFFE in the sheet name and a cell,
// NaN and infinity, and carriage returns, alone and among line feeds. The
// writer alters what it must (and says so); every reader opens the file and
// sees the rest of the sheet.
std::string Estranha(std::vector<std::string>* alertas = nullptr) {
  TPlanilhaXlsx p("Aba\xEF\xBF\xBE" "1");
  for (const char* t : {"Texto", "Valor", "Depois"}) p.Cabecalho(t);
  p.NovaLinha();
  p.Texto("a\xEF\xBF\xBE" "b");
  p.Decimal(std::nan(""));
  p.Texto("depois da NaN");
  p.NovaLinha();
  p.Texto("um\rdois");
  p.Decimal(HUGE_VAL);
  p.Decimal(3500.51);
  p.NovaLinha();
  p.Texto("três\r\nquatro\rcinco");
  p.Decimal(-HUGE_VAL);
  p.Texto("último");
  const std::string arquivo = Pasta() + "/estranha.xlsx";
  p.SalvarComo(arquivo);
  if (alertas != nullptr) *alertas = p.Alertas();
  return arquivo;
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t f = texto.find('\n', i);
    if (f == std::string::npos) f = texto.size();
    r.push_back(texto.substr(i, f - i));
    i = f + 1;
  }
  return r;
}

std::vector<std::string> LidoPeloOpenpyxl(const std::string& arquivo) {
  const auto r = fxtest::ExecutarComando(
      {fxtest::Python3(), std::string(FX_SOURCE_ROOT) + "/tests/platform/xlsx/leitura.py", arquivo});
  EXPECT_EQ(r.codigo, 0) << r.erros;
  return Linhas(r.saida);
}

TEST(LeituraXlsx, OpenpyxlLeRelacao) {
  const std::vector<std::string> esperado{
      "abas\t1",
      "aba\tRelação de CT-e",
      "congelado\tA6",
      "largura\tA\t18",
      "largura\tB\t10.5",
      "largura\tC\t46",
      "largura\tD\t14",
      "largura\tE\t30",
      "celula\tA1\tstr\tRelação de CT-e\tGeneral\tnegrito\t-",
      "celula\tA2\tstr\tParticipante:\tGeneral\t-\t-",
      "celula\tB2\tstr\tA-B- Transportes\tGeneral\t-\t-",
      "celula\tA3\tstr\tPeríodo:\tGeneral\t-\t-",
      "celula\tB3\tstr\t01/03/2025 a 31/03/2025\tGeneral\t-\t-",
      "celula\tA5\tstr\tEmissão\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tB5\tstr\tNúmero\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tC5\tstr\tChave\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tD5\tstr\tValor\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tE5\tstr\tSituação\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tA6\tdatetime\t2025-03-15 10:30:00\tdd/mm/yyyy hh:mm\t-\t-",
      "celula\tB6\tint\t1234\t0\t-\t-",
      "celula\tC6\tstr\t35250312345678000195570010000012341000012345\tGeneral\t-\t-",
      "celula\tD6\tint\t1500\t#,##0.00\t-\t-",
      "celula\tE6\tstr\tExportado\tGeneral\t-\t-",
      "celula\tA7\tdatetime\t2025-03-16 00:00:00\tmm-dd-yy\t-\t-",
      "celula\tB7\tint\t-42\t0\t-\t-",
      "celula\tD7\tfloat\t1234.56\t#,##0.00\t-\t-",
      "celula\tE7\tstr\tNão processado & <erro> \"x\"\tGeneral\t-\t-",
  };
  EXPECT_EQ(LidoPeloOpenpyxl(Relacao()), esperado);
}

TEST(LeituraXlsx, OpenpyxlLeTabela) {
  const std::vector<std::string> esperado{
      "abas\t1",
      "aba\tDados",
      "congelado\t-",
      "celula\tA1\tstr\tCódigo\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tB1\tstr\tNome\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tC1\tstr\tValor\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tD1\tstr\tEmissão\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tE1\tstr\tAutorizado em\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tA2\tint\t1\t0\t-\t-",
      "celula\tB2\tstr\tAção \"teste\" & cia\tGeneral\t-\t-",
      "celula\tC2\tfloat\t3500.51\t#,##0.00\t-\t-",
      "celula\tD2\tdatetime\t2025-03-15 00:00:00\tmm-dd-yy\t-\t-",
      "celula\tE2\tdatetime\t2025-03-15 12:00:00\tdd/mm/yyyy hh:mm\t-\t-",
      "celula\tA3\tint\t-42\t0\t-\t-",
      "celula\tB3\tstr\tlinha 1\\nlinha 2\tGeneral\t-\t-",
      "celula\tC3\tfloat\t1e-05\t#,##0.00\t-\t-",
      "celula\tE3\tdatetime\t2024-02-29 23:59:00\tdd/mm/yyyy hh:mm\t-\t-",
  };
  EXPECT_EQ(LidoPeloOpenpyxl(Tabela()), esperado);
}

TEST(LeituraXlsx, OpenpyxlLeValoresQueAPlanilhaNaoGuarda) {
  std::vector<std::string> alertas;
  const std::string arquivo = Estranha(&alertas);
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(alertas, (std::vector<std::string>{
                         "Nome da aba: 1 caractere que a planilha não aceita foi retirado ou trocado por \"" + fffd + "\".",
                         "Célula A2: 1 caractere que a planilha não aceita foi retirado ou trocado por \"" + fffd + "\".",
                         "Célula B2: valor não numérico (NaN) gravado como célula vazia.",
                         "Célula B3: valor infinito gravado como célula vazia.",
                         "Célula B4: valor infinito gravado como célula vazia."}));
  const std::vector<std::string> esperado{
      "abas\t1",
      "aba\tAba" + fffd + "1",
      "congelado\t-",
      "celula\tA1\tstr\tTexto\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tB1\tstr\tValor\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tC1\tstr\tDepois\tGeneral\tnegrito\tFFD9E1F2",
      "celula\tA2\tstr\ta" + fffd + "b\tGeneral\t-\t-",
      "celula\tC2\tstr\tdepois da NaN\tGeneral\t-\t-",
      "celula\tA3\tstr\tum\\rdois\tGeneral\t-\t-",
      "celula\tC3\tfloat\t3500.51\t#,##0.00\t-\t-",
      "celula\tA4\tstr\ttrês\\r\\nquatro\\rcinco\tGeneral\t-\t-",
      "celula\tC4\tstr\túltimo\tGeneral\t-\t-",
  };
  EXPECT_EQ(LidoPeloOpenpyxl(arquivo), esperado);
}

TEST(LeituraXlsx, LeitorDoProgramaLeValoresQueAPlanilhaNaoGuarda) {
  vx::TvxExcelReader r(Estranha());
  EXPECT_EQ(r.RowCount(), 4);
  r.First();
  EXPECT_EQ(r.FieldByName("Texto")->GetAsString(), "a\xEF\xBF\xBD" "b");
  EXPECT_TRUE(r.FieldByName("Valor")->GetIsNull());
  EXPECT_EQ(r.FieldByName("Depois")->GetAsString(), "depois da NaN");
  r.Next();
  EXPECT_EQ(r.FieldByName("Texto")->GetAsString(), "um\rdois");
  EXPECT_TRUE(r.FieldByName("Valor")->GetIsNull());
  EXPECT_EQ(r.FieldByName("Depois")->Valor().ToDouble(), 3500.51);
  r.Next();
  EXPECT_EQ(r.FieldByName("Texto")->GetAsString(), "três\r\nquatro\rcinco");
  EXPECT_EQ(r.FieldByName("Depois")->GetAsString(), "último");
}

TEST(LeituraXlsx, LeitorDoProgramaLeTabela) {
  vx::TvxExcelReader r(Tabela());
  EXPECT_EQ(r.RowCount(), 3);
  EXPECT_EQ(r.ColCount(), 5);
  r.First();
  ASSERT_FALSE(r.Eof());
  EXPECT_EQ(r.FieldByName("Código")->Valor().ToDouble(), 1.0);
  EXPECT_EQ(r.FieldByName("Nome")->GetAsString(), "Ação \"teste\" & cia");
  EXPECT_EQ(r.FieldByName("valor")->Valor().ToDouble(), 3500.51);
  ASSERT_TRUE(r.FieldByName("Emissão")->Valor().IsDate());
  EXPECT_EQ(r.FieldByName("Emissão")->GetAsDateTime(), TDateTime::Encode(2025, 3, 15).value);
  ASSERT_TRUE(r.FieldByName("Autorizado em")->Valor().IsDate());
  EXPECT_EQ(r.FieldByName("Autorizado em")->GetAsDateTime(), TDateTime::Encode(2025, 3, 15, 12, 0).value);
  r.Next();
  ASSERT_FALSE(r.Eof());
  EXPECT_EQ(r.FieldByName("Código")->Valor().ToDouble(), -42.0);
  EXPECT_EQ(r.FieldByName("Nome")->GetAsString(), "linha 1\nlinha 2");
  EXPECT_EQ(r.FieldByName("Valor")->Valor().ToDouble(), 1e-5);
  EXPECT_TRUE(r.FieldByName("Emissão")->GetIsNull());
  EXPECT_NEAR(r.FieldByName("Autorizado em")->GetAsDateTime(), TDateTime::Encode(2024, 2, 29, 23, 59).value, 1e-9);
  r.Next();
  EXPECT_TRUE(r.Eof());
}

TEST(LeituraXlsx, LeitorDoProgramaLeRelacaoPelosTitulosDaLinhaUm) {
  vx::TvxExcelReader r(Relacao());
  EXPECT_EQ(r.RowCount(), 7);
  EXPECT_EQ(r.ColCount(), 5);
  EXPECT_TRUE(r.FieldExists("Relação de CT-e"));
  r.First();
  r.Next();  // row 3
  EXPECT_EQ(r.FieldByName("Relação de CT-e")->GetAsString(), "Período:");
  r.Next();  // row 4: empty
  EXPECT_TRUE(r.FieldByName("Relação de CT-e")->GetIsNull());
}

std::string Ler(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One start of the office suite converts every fixture: it is slow to start,
// and a profile folder of its own keeps it apart from any other run. Cells are
// written as shown, so the number formats are checked too: two decimals with
// grouping, the custom date-time, the short date of the (pinned, en-US)
// locale.
// The converter's path, or "" when it is not installed.
std::string Conversor() {
  const char* caminho = std::getenv("PATH");
  std::string resto = caminho ? caminho : "/usr/bin";
  while (!resto.empty()) {
    const std::size_t f = resto.find(':');
    const fs::path p = fs::path(resto.substr(0, f)) / "soffice";
    if (::access(p.c_str(), X_OK) == 0) return p.string();
    resto = f == std::string::npos ? "" : resto.substr(f + 1);
  }
  return "";
}

TEST(LeituraXlsx, ConversorDoEscritorioGeraOCsvEsperado) {
  const std::string soffice = Conversor();
  if (soffice.empty()) GTEST_SKIP() << "soffice ausente (libreoffice-calc-nogui, scripts/install-deps)";
  const std::vector<std::string> planilhas{Relacao(), Tabela(), Estranha()};
  const fs::path saida = fs::path(Pasta()) / "csv";
  const fs::path perfil = fs::path(Pasta()) / "perfil-escritorio";
  fs::remove_all(saida);
  fs::create_directories(saida);
  // A run stopped half-way leaves its lock in the profile; this profile is only ours.
  fs::remove(perfil / ".lock");
  // The converter writes cells as its own locale shows them: pinned to the one the
  // expected texts are in, whatever the tests run under.
  std::vector<std::string> args{"/usr/bin/env", "LC_ALL=C.UTF-8", "LANG=C.UTF-8", "LANGUAGE=",
                                soffice, "-env:UserInstallation=file://" + perfil.string(), "--headless",
                                "--norestore", "--convert-to",
                                "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true", "--outdir",
                                saida.string()};
  args.insert(args.end(), planilhas.begin(), planilhas.end());
  // Below ctest's own time-out, so a hung converter is stopped here, whole.
  const auto r = fxtest::ExecutarComando(args, 270);
  ASSERT_EQ(r.codigo, 0) << r.saida << r.erros;

  EXPECT_EQ(Ler((saida / "relacao.csv").string()),
            "Relação de CT-e,,,,\n"
            "Participante:,A-B- Transportes,,,\n"
            "Período:,01/03/2025 a 31/03/2025,,,\n"
            ",,,,\n"
            "Emissão,Número,Chave,Valor,Situação\n"
            "15/03/2025 10:30,1234,35250312345678000195570010000012341000012345,\"1,500.00\",Exportado\n"
            "3/16/2025,-42,,\"1,234.56\",\"Não processado & <erro> \"\"x\"\"\"\n");
  EXPECT_EQ(Ler((saida / "tabela.csv").string()),
            "Código,Nome,Valor,Emissão,Autorizado em\n"
            "1,\"Ação \"\"teste\"\" & cia\",\"3,500.51\",3/15/2025,15/03/2025 12:00\n"
            "-42,\"linha 1\nlinha 2\",0.00,,29/02/2024 23:59\n");
  // The office suite keeps a carriage return; in a text that also has line
  // feeds it holds every break as a line of the cell, a line feed.
  EXPECT_EQ(Ler((saida / "estranha.csv").string()),
            "Texto,Valor,Depois\n"
            "a\xEF\xBF\xBD" "b,,depois da NaN\n"
            "\"um\rdois\",,\"3,500.51\"\n"
            "\"três\nquatro\ncinco\",,último\n");
}

}  // namespace
