// Spreadsheet import from .xlsx files written by the test itself.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "DaoFixture.h"
#include "framework/TFormatSettings.h"
#include "framework/dao/TvxDAO.h"
#include "framework/dao/TvxExcelReader.h"

using namespace vx;

namespace {

// Writes a minimal workbook: the given first-sheet XML, two shared strings
// ("Nome", "Ana") and a styles part whose style 1 shows a date.
std::string Planilha(const std::string& nome, const std::string& celulas) {
  const std::filesystem::path dir = std::filesystem::path(FX_TEST_TMP) / "excel";
  std::filesystem::create_directories(dir);
  const std::string caminho = (dir / nome).string();
  std::filesystem::remove(caminho);
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  EXPECT_NE(z, nullptr);
  auto add = [&](const char* n, const std::string& s) {
    char* copia = static_cast<char*>(malloc(s.size()));
    memcpy(copia, s.data(), s.size());
    zip_source_t* src = zip_source_buffer(z, copia, s.size(), 1);
    zip_file_add(z, n, src, ZIP_FL_OVERWRITE);
  };
  add("xl/workbook.xml",
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Dados" sheetId="1" r:id="rId7"/><sheet name="Outra" sheetId="2" r:id="rId8"/></sheets></workbook>)");
  add("xl/_rels/workbook.xml.rels",
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId8" Target="worksheets/sheet2.xml"/><Relationship Id="rId7" Target="worksheets/sheet1.xml"/></Relationships>)");
  add("xl/sharedStrings.xml",
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t> Nome </t></si><si><r><t>A</t></r><r><t>na</t></r></si></sst>)");
  add("xl/styles.xml",
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)");
  add("xl/worksheets/sheet1.xml",
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + celulas +
          "</sheetData></worksheet>");
  add("xl/worksheets/sheet2.xml",
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>errada</t></is></c></row></sheetData></worksheet>)");
  EXPECT_EQ(zip_close(z), 0);
  return caminho;
}

const std::string kTitulos =
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>QTD</t></is></c><c r="C1" t="str"><v>Data</v></c><c r="D1" t="str"><v>Ok</v></c><c r="E1" t="str"><v>Texto</v></c></row>)";

TEST(ExcelReader, TitlesCellsAndConversions) {
  DefineFormatoRegional(TFormatSettings{});
  TvxExcelReader r(Planilha("tipos.xlsx",
                            kTitulos + R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>2.5</v></c>)"
                                       R"(<c r="C2" s="1"><v>45292</v></c><c r="D2" t="b"><v>1</v></c>)"
                                       R"(<c r="E2" t="str"><v>2024-01-01</v></c></row>)"
                                       R"(<row r="3"><c r="B3"><v>7</v></c><c r="E3" t="str"><v>YES</v></c></row>)"));
  EXPECT_EQ(r.RowCount(), 3);
  EXPECT_EQ(r.ColCount(), 5);
  EXPECT_TRUE(r.FieldExists("nome")) << "titles compared trimmed and upper-cased";
  EXPECT_FALSE(r.FieldExists("errada")) << "only the first sheet counts";
  EXPECT_EQ(r.FieldByName("nome")->GetAsString(), "Ana");
  EXPECT_DOUBLE_EQ(r.FieldByName("qtd")->GetAsFloat(), 2.5);
  EXPECT_THROW((void)r.FieldByName("qtd")->GetAsInteger(), EvxExcel) << "2,5 is no integer";
  EXPECT_DOUBLE_EQ(r.FieldByName("data")->GetAsDateTime(), 45292) << "date-formatted cell";
  EXPECT_TRUE(r.FieldByName("ok")->GetAsBoolean());
  EXPECT_EQ(r.FieldByName("texto")->GetAsDateTime(), 0) << "a text that looks like a date is no date";
  EXPECT_EQ(r.FieldByName("nada"), nullptr);
  r.Next();
  EXPECT_TRUE(r.FieldByName("nome")->GetIsNull());
  EXPECT_EQ(r.FieldByName("nome")->GetAsString(), "");
  EXPECT_EQ(r.FieldByName("nome")->GetAsInteger(), 0);
  EXPECT_EQ(r.FieldByName("qtd")->GetAsInteger(), 7);
  EXPECT_TRUE(r.FieldByName("texto")->GetAsBoolean());
  r.Next();
  EXPECT_TRUE(r.Eof());
  struct Caso {
    TVariant v;
    bool b;
  };
  for (const Caso& c : {Caso{TVariant("True"), true}, Caso{TVariant("1"), true}, Caso{TVariant("sim"), false},
                        Caso{TVariant(), false}})
    EXPECT_EQ(TvxExcelField(c.v).GetAsBoolean(), c.b) << c.v.ToText();
}

TEST(ExcelReader, OnlyTitlesAndBadFiles) {
  TvxExcelReader r(Planilha("titulos.xlsx", kTitulos));
  EXPECT_TRUE(r.Eof());
  EXPECT_THROW(TvxExcelReader("/nao/existe.xlsx"), EvxExcel);
  const std::string lixo = std::string(FX_TEST_TMP) + "/excel/lixo.xlsx";
  FILE* f = fopen(lixo.c_str(), "w");
  fputs("isto não é zip", f);
  fclose(f);
  EXPECT_THROW(TvxExcelReader{lixo}, EvxExcel);
}

class ExcelDao : public daotest::DaoFixture {};

TEST_F(ExcelDao, LoadFromExcelFillsEntitiesByTheMap) {
  DefineFormatoRegional(TFormatSettings{});
  const std::string arquivo = Planilha(
      "itens.xlsx", kTitulos + R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>4</v></c></row>)"
                               R"(<row r="3"><c r="A3" t="str"><v>Bia</v></c></row>)");
  auto dao = TvxDAO<daotest::TItemT>::New(conn(), true);
  auto lista = dao->LoadFromExcel(arquivo, {{"nome", "NOME"}, {"qtd", "qtd"}, {"nada", "qtd"}, {"preco", "falta"}});
  ASSERT_EQ(lista->Count(), 2u);
  EXPECT_EQ((*lista)[0].Nome, "Ana");
  EXPECT_EQ((*lista)[0].Qtd, 4);
  EXPECT_EQ((*lista)[1].Nome, "Bia");
  EXPECT_EQ((*lista)[1].Qtd, 0);
}


// A workbook whose parts are those of Planilha with some replaced by the test's.
std::string PlanilhaCom(const std::string& nome, const std::map<std::string, std::string>& partes) {
  const std::string caminho = Planilha(nome, kTitulos);
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), 0, &erro);
  EXPECT_NE(z, nullptr);
  for (const auto& [parte, conteudo] : partes) {
    zip_source_t* src = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
    EXPECT_GE(zip_file_add(z, parte.c_str(), src, ZIP_FL_OVERWRITE), 0);
  }
  EXPECT_EQ(zip_close(z), 0);
  return caminho;
}

// Rewrites the uncompressed size the archive claims for one part, in its local
// header and in the central directory, leaving the data as it is.
void DeclararTamanho(const std::string& caminho, const std::string& parte, uint32_t tamanho) {
  std::string bytes;
  {
    std::ifstream in(caminho, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto gravar32 = [&](size_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  int trocas = 0;
  for (const auto& [assinatura, deslocNome, deslocTamanho] :
       {std::tuple<std::string, size_t, size_t>{std::string("PK\3\4", 4), 30, 22},
        std::tuple<std::string, size_t, size_t>{std::string("PK\1\2", 4), 46, 24}}) {
    for (size_t p = bytes.find(assinatura); p != std::string::npos; p = bytes.find(assinatura, p + 4)) {
      if (bytes.compare(p + deslocNome, parte.size(), parte) != 0) continue;
      gravar32(p + deslocTamanho, tamanho);
      ++trocas;
    }
  }
  EXPECT_EQ(trocas, 2) << parte;
  std::ofstream(caminho, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Folha(const std::string& celulas) {
  return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + celulas +
         "</sheetData></worksheet>";
}

// The message of the reader's own error, "" when it opens the file.
std::string ErroAoAbrir(const std::string& caminho) {
  try {
    TvxExcelReader r(caminho);
  } catch (const EvxExcel& e) {
    return e.what();
  }
  return "";
}

TEST(ExcelReader, CellReferencesPastAWorksheetsLimitsAreRefused) {
  // One far cell would otherwise overflow int or make the used range, and with
  // it the rows and titles walked, billions long.
  for (const char* ref : {"A99999999999", "ZZZZZZ1", "A2000000000", "XFE1", "A1048577", "AAAAAAAAAAAAAAAAAAAA1"}) {
    const std::string erro = ErroAoAbrir(
        PlanilhaCom("longe.xlsx", {{"xl/worksheets/sheet1.xml",
                                    Folha(std::string(R"(<row r="1"><c r=")") + ref + R"(" t="str"><v>x</v></c></row>)")}}));
    EXPECT_NE(erro.find(std::string("a célula \"") + ref + "\""), std::string::npos) << ref << ": " << erro;
  }
  // The last cell a worksheet can have is still read.
  TvxExcelReader r(PlanilhaCom(
      "canto.xlsx", {{"xl/worksheets/sheet1.xml", Folha(R"(<row r="1"><c r="XFD1048576" t="str"><v>x</v></c></row>)")}}));
  EXPECT_EQ(r.RowCount(), 1048576);
  EXPECT_EQ(r.ColCount(), 16384);
}

// A sheet is as long as the rows and cells it has: the range it declares
// (the whole worksheet here) and the row number of one far cell walk no row
// that is not there.
TEST(ExcelReader, RowsWalkedAreThoseTheSheetHas) {
  const std::string folha =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:XFD1048576"/>)"
      R"(<sheetData><row r="1" spans="1:16384"><c r="A1" t="str"><v>Nome</v></c><c r="XFD1" t="str"><v>Longe</v></c></row>)"
      R"(<row r="1048576"><c r="A1048576" t="str"><v>Bia</v></c><c r="XFD1048576" t="str"><v>fim</v></c></row>)"
      R"(</sheetData></worksheet>)";
  TvxExcelReader r(PlanilhaCom("dimensao.xlsx", {{"xl/worksheets/sheet1.xml", folha}}));
  EXPECT_EQ(r.RowCount(), 1048576);
  EXPECT_EQ(r.ColCount(), 16384);
  EXPECT_EQ(r.DataRows(), 1u);
  std::vector<std::string> lidos;
  for (r.First(); !r.Eof(); r.Next())
    lidos.push_back(std::to_string(r.CurrentRow()) + "|" + r.FieldByName("nome")->GetAsString() + "|" +
                    r.FieldByName("longe")->GetAsString());
  EXPECT_EQ(lidos, std::vector<std::string>{"1048576|Bia|fim"});

  // Rows in any order, a row element without cells, rows the file leaves out
  // and an empty row after the last cell.
  const std::string desordem = Folha(
      R"(<row r="1"><c r="A1" t="str"><v>Nome</v></c></row><row r="7"><c r="A7" t="str"><v>sete</v></c></row>)"
      R"(<row r="3"/><row r="2"><c r="A2" t="str"><v>dois</v></c></row><row r="9"/><row r="abc"/>)");
  TvxExcelReader d(PlanilhaCom("desordem.xlsx", {{"xl/worksheets/sheet1.xml", desordem}}));
  lidos.clear();
  for (d.First(); !d.Eof(); d.Next())
    lidos.push_back(std::to_string(d.CurrentRow()) + "|" + d.FieldByName("nome")->GetAsString());
  EXPECT_EQ(lidos, (std::vector<std::string>{"2|dois", "3|", "7|sete"}));
}

TEST(ExcelReader, HostilePartsRaiseTheReadersOwnError) {
  // Ten levels of ten references: under 1 kB that reads as a cell of 10^10 bytes.
  std::string risadas = R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">)";
  std::string anterior = "a";
  for (char c = 'b'; c <= 'k'; ++c) {
    risadas += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) risadas += "&" + anterior + ";";
    risadas += "\">";
    anterior = std::string(1, c);
  }
  risadas += R"(]><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&k;</t></si></sst>)";
  const std::string sobreLimite(static_cast<size_t>(TvxExcelReader::kMaxBytesParte) + 1, ' ');
  std::string profundo;
  for (int i = 0; i < 300; ++i) profundo += "<g>";
  for (int i = 0; i < 300; ++i) profundo += "</g>";

  struct Caso {
    const char* nome;
    std::map<std::string, std::string> partes;
    const char* mensagem;
  } casos[] = {
      {"entity expansion in the shared strings", {{"xl/sharedStrings.xml", risadas}},
       "XML inválido em \"xl/sharedStrings.xml\""},
      {"DOCTYPE alone", {{"xl/workbook.xml", "<!DOCTYPE workbook><workbook/>"}}, "Documento com DTD"},
      {"part above the limit", {{"xl/styles.xml", sobreLimite}}, "\"xl/styles.xml\" em "},
      {"nesting above libxml2's own limit", {{"xl/worksheets/sheet1.xml", Folha(profundo)}},
       "XML inválido em \"xl/worksheets/sheet1.xml\""},
  };
  for (const auto& c : casos) {
    std::string erro;
    EXPECT_NO_THROW(erro = ErroAoAbrir(PlanilhaCom("hostil.xlsx", c.partes))) << c.nome;
    EXPECT_NE(erro.find(c.mensagem), std::string::npos) << c.nome << ": " << erro;
  }
}

TEST(ExcelReader, ClaimedSizesAreNotTrusted) {
  // 785 bytes that claim 4 GB: refused before anything is allocated.
  const std::string quatroGB = PlanilhaCom("mente.xlsx", {});
  DeclararTamanho(quatroGB, "xl/styles.xml", 0xFFFFFFF0u);
  EXPECT_NE(ErroAoAbrir(quatroGB).find("passa de 128 MiB descompactado"), std::string::npos) << ErroAoAbrir(quatroGB);

  // A small claim over a part that inflates past the limit: the bytes are
  // counted as they come.
  const std::string pequeno = PlanilhaCom(
      "esconde.xlsx", {{"xl/styles.xml", std::string(static_cast<size_t>(TvxExcelReader::kMaxBytesParte) + 4096, ' ')}});
  DeclararTamanho(pequeno, "xl/styles.xml", 1000);
  std::string erro;
  EXPECT_NO_THROW(erro = ErroAoAbrir(pequeno));
  EXPECT_FALSE(erro.empty());
}

// An integer cell is a whole number its type holds, or the reader says which
// cell holds what: never a 0, a rounded or a cut-off number the sheet does not
// hold. A blank cell reads 0.
TEST(ExcelReader, IntegersAreWholeAndInRangeOrNameTheCell) {
  DefineFormatoRegional(TFormatSettings{});
  struct Caso {
    const char* celula;  // column A of its row
    std::optional<int64_t> int32, int64;
  };
  const std::vector<Caso> casos = {
      {R"(<v>7</v>)", 7, 7},
      {R"(<v>-3</v>)", -3, -3},
      {R"(<v>2.5</v>)", {}, {}},
      {R"(<v>-0.5</v>)", {}, {}},
      {R"(<v>1E+20</v>)", {}, {}},
      {R"(<v>2147483647</v>)", 2147483647, 2147483647},
      {R"(<v>2147483648</v>)", {}, 2147483648},
      {R"(<v>-2147483649</v>)", {}, -2147483649LL},
      {R"(t="str"><v>+12</v>)", 12, 12},
      {R"(t="str"><v>-0012</v>)", -12, -12},
      {R"(t="str"><v>12,00</v>)", 12, 12},
      {R"(t="str"><v>12.0</v>)", 12, 12},
      {R"(t="str"><v>12,50</v>)", {}, {}},
      {R"(t="str"><v>1.234</v>)", {}, {}},
      {R"(t="str"><v> 12 </v>)", 12, 12},
      {R"(t="str"><v>   </v>)", 0, 0},
      {nullptr, 0, 0},
      {R"(t="str"><v>12 caixas</v>)", {}, {}},
      {R"(t="str"><v>doze</v>)", {}, {}},
      {R"(t="str"><v>9223372036854775808</v>)", {}, {}},
      {R"(t="str"><v>-9223372036854775808</v>)", {}, std::numeric_limits<int64_t>::min()},
      {R"(t="b"><v>1</v>)", {}, {}},
      {R"(s="1"><v>45292</v>)", {}, {}},
  };
  std::string linhas = R"(<row r="1"><c r="A1" t="str"><v>Qtd</v></c></row>)";
  for (size_t i = 0; i < casos.size(); ++i) {
    const std::string n = std::to_string(i + 2);
    linhas += "<row r=\"" + n + "\">";
    if (casos[i].celula != nullptr) {
      std::string c = casos[i].celula;
      // A plain number cell: its <v> right after the reference.
      linhas += "<c r=\"A" + n + "\"" + (c.rfind("<v>", 0) == 0 ? ">" + c : " " + c) + "</c>";
    }
    linhas += "</row>";
  }
  TvxExcelReader r(PlanilhaCom("inteiros.xlsx", {{"xl/worksheets/sheet1.xml", Folha(linhas)}}));
  r.First();
  for (size_t i = 0; i < casos.size(); ++i, r.Next()) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.celula == nullptr ? "blank" : c.celula);
    ASSERT_FALSE(r.Eof());
    const TvxExcelField& campo = *r.FieldByName("qtd");
    const std::string onde = "da coluna \"Qtd\" (célula A" + std::to_string(i + 2) + ")";
    for (const bool de32 : {true, false}) {
      const std::optional<int64_t>& esperado = de32 ? c.int32 : c.int64;
      try {
        const int64_t lido = de32 ? campo.GetAsInteger() : campo.GetAsInt64();
        EXPECT_EQ(std::optional<int64_t>(lido), esperado) << (de32 ? "32" : "64");
      } catch (const EvxExcel& e) {
        EXPECT_FALSE(esperado.has_value()) << e.what();
        EXPECT_NE(std::string(e.what()).find(onde), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(de32 ? "de -2147483648 a 2147483647" : "de -9223372036854775808"),
                  std::string::npos)
            << e.what();
      }
    }
  }
  // What the clerk reads for a fraction: the value as the sheet shows it, the column and the cell.
  r.First();
  r.Next();
  r.Next();
  try {
    (void)r.FieldByName("QTD")->GetAsInteger();
    ADD_FAILURE() << "2,5 read as an integer";
  } catch (const EvxExcel& e) {
    EXPECT_STREQ(e.what(),
                 "O valor \"2,5\" da coluna \"Qtd\" (célula A4) não é um número inteiro de -2147483648 a 2147483647.");
  }
}

// The numbers of the file's own markup (a shared text's index, a cell's
// style, a number format's id, a number cell) are read whole or the file is
// refused naming them: read as atoi did, "1x" pointed at entry 1 and "x" at 0.
TEST(ExcelReader, MarkupNumbersAreWholeOrTheFileIsRefused) {
  const std::string estilos =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts>)"
      R"(<numFmt numFmtId="164x" formatCode="dd/mm/yyyy"/></numFmts><cellXfs><xf numFmtId="0"/></cellXfs></styleSheet>)";
  struct Caso {
    const char* nome;
    std::map<std::string, std::string> partes;
    const char* mensagem;
  } casos[] = {
      {"shared text index", {{"xl/worksheets/sheet1.xml", Folha(R"(<row r="2"><c r="B2" t="s"><v>1x</v></c></row>)")}},
       "O índice de texto da célula B2 em "},
      {"negative shared text index",
       {{"xl/worksheets/sheet1.xml", Folha(R"(<row r="2"><c r="B2" t="s"><v>-1</v></c></row>)")}},
       "O índice de texto da célula B2 em "},
      {"style", {{"xl/worksheets/sheet1.xml", Folha(R"(<row r="2"><c r="C2" s="1x"><v>45292</v></c></row>)")}},
       "O estilo da célula C2 em "},
      {"number cell", {{"xl/worksheets/sheet1.xml", Folha(R"(<row r="2"><c r="D2"><v>12abc</v></c></row>)")}},
       "O número da célula D2 em "},
      {"number format id", {{"xl/styles.xml", estilos}}, "Um numFmtId de \"xl/styles.xml\" em "},
  };
  for (const auto& c : casos) {
    const std::string erro = ErroAoAbrir(PlanilhaCom("marcacao.xlsx", c.partes));
    EXPECT_NE(erro.find(c.mensagem), std::string::npos) << c.nome << ": " << erro;
  }
  // Well-formed numbers still read: an index, a style and an empty number cell (blank).
  TvxExcelReader r(PlanilhaCom(
      "marcacao-boa.xlsx",
      {{"xl/worksheets/sheet1.xml",
        Folha(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="str"><v>Data</v></c><c r="C1" t="str"><v>N</v></c></row>)"
              R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" s="1"><v>45292</v></c><c r="C2"><v></v></c></row>)")}}));
  EXPECT_EQ(r.FieldByName("nome")->GetAsString(), "Ana");
  EXPECT_DOUBLE_EQ(r.FieldByName("data")->GetAsDateTime(), 45292);
  EXPECT_TRUE(r.FieldByName("n")->GetIsNull());
}

// The import fills an integer property through the cell's exact reading: a
// number cell of 2,5 is refused naming its cell, never stored as 2; blank
// cells leave a plain integer at 0 and a nullable one empty.
TEST_F(ExcelDao, IntegerPropertiesTakeTheCellsExactReading) {
  DefineFormatoRegional(TFormatSettings{});
  const std::string titulos =
      R"(<row r="1"><c r="A1" t="str"><v>Nome</v></c><c r="B1" t="str"><v>Qtd</v></c><c r="C1" t="str"><v>Grupo</v></c></row>)";
  auto dao = TvxDAO<daotest::TItemT>::New(conn(), true);
  const std::map<std::string, std::string> mapa{{"nome", "Nome"}, {"qtd", "Qtd"}, {"grupo", "Grupo"}};
  auto lista = dao->LoadFromExcel(
      PlanilhaCom("importa.xlsx",
                  {{"xl/worksheets/sheet1.xml",
                    Folha(titulos + R"(<row r="2"><c r="A2" t="str"><v>Ana</v></c><c r="B2"><v>4</v></c>)"
                                    R"(<c r="C2" t="str"><v>7,00</v></c></row>)"
                                    R"(<row r="3"><c r="A3" t="str"><v>Bia</v></c><c r="C3" t="str"><v> </v></c></row>)")}}),
      mapa);
  ASSERT_EQ(lista->Count(), 2u);
  EXPECT_EQ((*lista)[0].Qtd, 4);
  EXPECT_EQ((*lista)[0].Grupo.GetValueOrDefault(0), 7);
  EXPECT_EQ((*lista)[1].Qtd, 0);
  EXPECT_FALSE((*lista)[1].Grupo.HasValue());
  for (const char* qtd : {R"(<v>2.5</v>)", R"(<v>3000000000</v>)", R"(t="str"><v>12 caixas</v>)"}) {
    SCOPED_TRACE(qtd);
    const std::string celula = std::string(qtd).rfind("<v>", 0) == 0 ? std::string(">") + qtd : std::string(" ") + qtd;
    const std::string arquivo = PlanilhaCom(
        "importa-mal.xlsx",
        {{"xl/worksheets/sheet1.xml",
          Folha(titulos + R"(<row r="2"><c r="A2" t="str"><v>Ana</v></c></row><row r="3"><c r="B3")" + celula +
                "</c></row>")}});
    try {
      (void)dao->LoadFromExcel(arquivo, mapa);
      ADD_FAILURE() << "imported";
    } catch (const EvxExcel& e) {
      EXPECT_NE(std::string(e.what()).find("da coluna \"Qtd\" (célula B3)"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
