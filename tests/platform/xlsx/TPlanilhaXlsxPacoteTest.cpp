// The package as written, part by part: each case fills a writer, saves it and
// has pacote.py (zipfile + lxml) check what holds for every package plus the
// facts of the case.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Comando.h"
#include "platform/xlsx/TPlanilhaXlsx.h"

namespace {

using platform::xlsx::TPlanilhaXlsx;
using vx::TDateTime;

// One row of the table. The test builds the writer with aba, lets preencher fill it and saves it
// itself. nome becomes both the file name and the end of the test's name, so it must be unique and
// hold letters, digits and underscores only.
struct Caso {
  const char* nome;
  std::string aba;
  std::function<void(TPlanilhaXlsx&)> preencher;
  // Each entry is part|question|expected. An XPath expression is compared by its result, "~" wants
  // the text after it to stand literally in the part, and "!~" wants it absent. Tabs and line
  // breaks are spelled as backslash escapes.
  std::vector<std::string> verificacoes;
  // What the writer tells of the changes it made; none for most cases.
  std::vector<std::string> alertas = {};
};

const std::string kFFFD = "\xEF\xBF\xBD";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The folder is not emptied, so packages of earlier runs stay until a case of the same name saves
// over them.
std::string Pasta() {
  const std::string p = std::string(FX_TEST_TMP) + "/platform_xlsx/pacote";
  std::filesystem::create_directories(p);
  return p;
}

// Returns an empty string when the script exits with 0, otherwise its exit code and both output
// streams. Comparing the result with "" therefore puts the script's own complaint into the test
// failure.
std::string Verificar(const std::string& arquivo, const std::vector<std::string>& verificacoes) {
  std::vector<std::string> args{fxtest::Python3(), std::string(FX_SOURCE_ROOT) + "/tests/platform/xlsx/pacote.py", arquivo};
  args.insert(args.end(), verificacoes.begin(), verificacoes.end());
  const auto r = fxtest::ExecutarComando(args);
  return r.codigo == 0 ? std::string() : "código " + std::to_string(r.codigo) + "\n" + r.saida + r.erros;
}

// Forty characters, over the 31 a sheet name keeps. The case expects the first 31, which end in
// "ZABCDE".
std::string Quarenta() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"; }

const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"vazia", "Relação", [](TPlanilhaXlsx&) {},
       {"sheet|count(/m:worksheet/m:sheetData/*)|0", "sheet|count(//m:cols)|0",
        "sheet|count(//m:sheetView/*)|0", "workbook|string(//m:sheet/@name)|Relação"}},
      {"vazia_congelada", "Relação", [](TPlanilhaXlsx& p) { p.CongelarLinhas(5); },
       {"sheet|count(/m:worksheet/m:sheetData/*)|0", "sheet|count(//m:cols)|0",
        "sheet|~|<sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"5\" topLeftCell=\"A6\" "
        "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView>"}},
      {"congelar_zero_ou_menos", "x",
       [](TPlanilhaXlsx& p) {
         p.CongelarLinhas(3);
         // The later call replaces the earlier one, and a count below 1 removes the freeze, so no
         // pane is written.
         p.CongelarLinhas(-1);
         p.Texto("a");
       },
       {"sheet|count(//m:pane)|0"}},
      {"vazio_antes_e_no_fim", "x",
       [](TPlanilhaXlsx& p) {
         // An empty cell only moves the column on: "b" lands in B1 and no A1 is written. The one
         // that ends row 2 leaves no trace at all.
         p.Vazio();
         p.Texto("b");
         p.NovaLinha();
         p.Texto("a");
         p.Vazio();
       },
       {"sheet|string(//m:row[@r='1']/m:c/@r)|B1", "sheet|count(//m:row[@r='1']/m:c)|1",
        "sheet|string(//m:row[@r='2']/m:c/@r)|A2", "sheet|count(//m:row[@r='2']/m:c)|1",
        "sheet|count(//m:row)|2"}},
      {"nova_linha_duas_vezes", "x",
       [](TPlanilhaXlsx& p) {
         p.Texto("um");
         // The first text needs no new line before it, since writing starts in row 1. Two calls in
         // a row leave row 2 as an empty element, so the next text lands in A3.
         p.NovaLinha();
         p.NovaLinha();
         p.Texto("três");
       },
       {"sheet|~|<row r=\"2\"></row>", "sheet|count(//m:row)|3", "sheet|string(//m:row[3]/m:c/@r)|A3",
        "sheet|string(//m:row[1]/m:c/@r)|A1"}},
      {"escape", "x",
       [](TPlanilhaXlsx& p) {
         p.Texto("a & b < c > d \"e\" 'f'");
         // The length is given because the text holds a NUL, at which a plain literal would end.
         // Of the 7 characters the 4 controls are dropped without a replacement, leaving "xyz" and
         // a warning that counts 4.
         p.Texto(std::string("x\fy\0z\x01\x1f", 7));
         // An XML parser turns a raw carriage return into a line feed, so it has to be written as
         // &#13; to survive. Tab and line feed go in as they are.
         p.Texto("tab\tlf\ncr\rfim");
         // An empty text still produces a cell, D1, unlike Vazio().
         p.Texto("");
         p.Texto("Ação \xE2\x82\xAC \xF0\x9F\x98\x80");
         // Each byte that is not valid UTF-8 becomes one U+FFFD: 1 for the cut-off sequence, 3 for
         // the encoded surrogate and 2 for the overlong form, which makes the 6 of the warning.
         p.Texto("ruim \xC3 \xED\xA0\x80 \xC0\xAF fim");
       },
       {"sheet|~|a &amp; b &lt; c &gt; d &quot;e&quot; 'f'", "sheet|string(//m:c[@r='A1']//m:t)|a & b < c > d \"e\" 'f'",
        "sheet|string(//m:c[@r='B1']//m:t)|xyz", "sheet|~|tab\\tlf\\ncr&#13;fim",
        "sheet|string(//m:c[@r='C1']//m:t)|tab\\tlf\\ncr\\rfim",
        "sheet|~|<c r=\"D1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"></t></is></c>",
        "sheet|string(//m:c[@r='E1']//m:t)|Ação € \xF0\x9F\x98\x80",
        "sheet|string(//m:c[@r='F1']//m:t)|ruim \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
        "\xEF\xBF\xBD\xEF\xBF\xBD fim",
        "sheet|~|<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"},
       {"Célula B1: 4 caracteres que a planilha não aceita foram retirados ou trocados por \"" + kFFFD + "\".",
        "Célula F1: 6 caracteres que a planilha não aceita foram retirados ou trocados por \"" + kFFFD + "\"."}},
      // A carriage return is kept whichever line break it stands in.
      {"retorno_de_carro", "x",
       [](TPlanilhaXlsx& p) {
         p.Texto("a\r\nb");
         p.Texto("\r");
         p.Texto("c\n\rd");
       },
       {"sheet|string(//m:c[@r='A1']//m:t)|a\\r\\nb", "sheet|string(//m:c[@r='B1']//m:t)|\\r",
        "sheet|string(//m:c[@r='C1']//m:t)|c\\n\\rd", "sheet|!~|\\r"}},
      // The two non-characters XML forbids become U+FFFD; their neighbours stay.
      {"nao_caracteres", "x",
       [](TPlanilhaXlsx& p) {
         // The literals are split because a hex escape takes in every hex digit that follows:
         // joined, the "b" and the "c" would be read as part of the escape before them.
         p.Texto("a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c");
         p.Texto("\xEF\xBF\xBD\xEF\xBF\xBC\xF4\x8F\xBF\xBF");  // U+FFFD, U+FFFC, U+10FFFF: allowed
       },
       {"sheet|string(//m:c[@r='A1']//m:t)|a" + kFFFD + "b" + kFFFD + "c",
        "sheet|string(//m:c[@r='B1']//m:t)|\xEF\xBF\xBD\xEF\xBF\xBC\xF4\x8F\xBF\xBF"},
       {"Célula A1: 2 caracteres que a planilha não aceita foram retirados ou trocados por \"" + kFFFD + "\"."}},
      // Numbers a sheet cannot hold leave their cell empty; the next cell
      // keeps its column.
      {"sem_valor_numerico", "x",
       [](TPlanilhaXlsx& p) {
         // The three refused values still use up A1 to C1, so 2.5 must land in D1.
         p.Decimal(std::nan(""));
         p.Decimal(HUGE_VAL);
         p.Decimal(-HUGE_VAL);
         p.Decimal(2.5);
         p.NovaLinha();
         p.DataHora(TDateTime(std::nan("")));
         p.Data(TDateTime(HUGE_VAL));
         // This value is finite, so it is reported as a date out of range and not as infinite. The
         // accepted range ends just before 2958466, which is why 2958465.5 below is still written,
         // in F2.
         p.Data(TDateTime(1e300));
         p.DataHora(TDateTime(2958466.0));  // 10000-01-01
         p.Data(TDateTime(-693594.0));      // the day before 0001-01-01
         p.DataHora(TDateTime(2958465.5));  // 9999-12-31 12:00
         // Widths that are not finite are ignored without a warning: no column element is written
         // and the list of warnings ends with row 2.
         p.Largura(1, HUGE_VAL);
         p.Largura(2, std::nan(""));
       },
       {"sheet|count(//m:row[1]/m:c)|1", "sheet|string(//m:row[1]/m:c/@r)|D1", "sheet|string(//m:c[@r='D1']/m:v)|2.5",
        "sheet|count(//m:row[2]/m:c)|1", "sheet|string(//m:row[2]/m:c/@r)|F2",
        "sheet|string(//m:c[@r='F2']/m:v)|2958465.5", "sheet|count(//m:cols)|0", "sheet|!~|INF", "sheet|!~|NAN"},
       {"Célula A1: valor não numérico (NaN) gravado como célula vazia.",
        "Célula B1: valor infinito gravado como célula vazia.", "Célula C1: valor infinito gravado como célula vazia.",
        "Célula A2: valor não numérico (NaN) gravado como célula vazia.",
        "Célula B2: valor infinito gravado como célula vazia.",
        "Célula C2: data fora dos anos 1 a 9999 gravada como célula vazia.",
        "Célula D2: data fora dos anos 1 a 9999 gravada como célula vazia.",
        "Célula E2: data fora dos anos 1 a 9999 gravada como célula vazia."}},
      {"formatos", "x",
       [](TPlanilhaXlsx& p) {
         // Each kind of cell has its own style number, and plain text has none. The numbers do not
         // follow the order of these calls: Negrito comes second here but uses 6.
         p.Cabecalho("Cab");
         p.Negrito("Neg");
         p.Texto("Txt");
         p.Inteiro(-42);
         p.Decimal(1500);
         // Data drops the time of day, so 10:30 is written as 45731, while DataHora below keeps
         // noon as 45731.5.
         p.Data(TDateTime::Encode(2025, 3, 15, 10, 30));
         p.DataHora(TDateTime::Encode(2025, 3, 15, 12, 0));
       },
       {"sheet|~|<c r=\"A1\" s=\"1\" t=\"inlineStr\">", "sheet|~|<c r=\"B1\" s=\"6\" t=\"inlineStr\">",
        "sheet|~|<c r=\"C1\" t=\"inlineStr\">", "sheet|~|<c r=\"D1\" s=\"2\"><v>-42</v></c>",
        "sheet|~|<c r=\"E1\" s=\"3\"><v>1500</v></c>", "sheet|~|<c r=\"F1\" s=\"4\"><v>45731</v></c>",
        "sheet|~|<c r=\"G1\" s=\"5\"><v>45731.5</v></c>"}},
      {"numeros", "x",
       [](TPlanilhaXlsx& p) {
         p.Decimal(1234.56);
         // Decimals are written with at most 15 significant digits, so the binary sum
         // 0.30000000000000004 comes out as 0.3.
         p.Decimal(0.1 + 0.2);
         // Small values change to exponent form between 0.0001, which stays plain, and this one,
         // written 1E-5 with no padding zero.
         p.Decimal(1e-5);
         p.Decimal(0.0001);
         p.Decimal(1.5e20);
         p.Decimal(-2.5);
         // Eighteen digits are rounded to fifteen and take an exponent, 1.23456789012346E17. The
         // next value has exactly fifteen and stays plain.
         p.Decimal(123456789012345678.0);
         p.Decimal(999999999999999.0);
         p.Decimal(1.0 / 3.0);
         // Negative zero loses its sign and is written as 0.
         p.Decimal(-0.0);
         p.Decimal(3500.51);
         p.NovaLinha();
         // Integers are not cut to fifteen digits: all nineteen of the smallest one must be
         // written.
         p.Inteiro(INT64_MIN);
         p.Inteiro(0);
         p.DataHora(TDateTime::Encode(2025, 3, 15, 10, 30));
         // The fraction is cut towards zero, giving -1, which is still 1899-12-29. Rounding down
         // would give -2, the day before.
         p.Data(TDateTime(-1.25));  // 1899-12-29 06:00
         // 10:31 is 631/1440 of a day, a fraction that never ends: five digits of the day leave
         // ten for the time, 45731.4381944444.
         p.DataHora(TDateTime::Encode(2025, 3, 15, 10, 31));
       },
       {"sheet|string(//m:c[@r='A1']/m:v)|1234.56", "sheet|string(//m:c[@r='B1']/m:v)|0.3",
        "sheet|string(//m:c[@r='C1']/m:v)|1E-5", "sheet|string(//m:c[@r='D1']/m:v)|0.0001",
        "sheet|string(//m:c[@r='E1']/m:v)|1.5E20", "sheet|string(//m:c[@r='F1']/m:v)|-2.5",
        "sheet|string(//m:c[@r='G1']/m:v)|1.23456789012346E17", "sheet|string(//m:c[@r='H1']/m:v)|999999999999999",
        "sheet|string(//m:c[@r='I1']/m:v)|0.333333333333333", "sheet|string(//m:c[@r='J1']/m:v)|0",
        "sheet|string(//m:c[@r='K1']/m:v)|3500.51",
        "sheet|string(//m:c[@r='A2']/m:v)|-9223372036854775808", "sheet|string(//m:c[@r='B2']/m:v)|0",
        "sheet|string(//m:c[@r='C2']/m:v)|45731.4375", "sheet|string(//m:c[@r='D2']/m:v)|-1",
        "sheet|string(//m:c[@r='E2']/m:v)|45731.4381944444"}},
      {"larguras", "x",
       [](TPlanilhaXlsx& p) {
         // Columns count from 1, so 0 and -3 are ignored. Column 5 gets its width although no cell
         // is written there.
         p.Largura(0, 30);
         p.Largura(-3, 30);
         p.Largura(5, 10.5);
         p.Texto("a");
       },
       {"sheet|count(//m:col)|1", "sheet|~|<cols><col min=\"5\" max=\"5\" width=\"10.5\" customWidth=\"1\"/></cols>"}},
      {"larguras_em_ordem", "x",
       [](TPlanilhaXlsx& p) {
         // Widths are written in column order, whatever the order of the calls. A width of 0 means
         // none: column 2 never appears and column 4 loses the 7 it was given, which leaves
         // columns 1 and 3.
         p.Largura(3, 12);
         p.Largura(1, 8.25);
         p.Largura(2, 0);
         p.Largura(4, 7);
         p.Largura(4, 0);
       },
       {"sheet|count(//m:col)|2", "sheet|string(//m:col[1]/@min)|1", "sheet|string(//m:col[1]/@width)|8.25",
        "sheet|string(//m:col[2]/@min)|3", "sheet|string(//m:col[2]/@width)|12"}},
      {"letras_de_coluna", "x",
       [](TPlanilhaXlsx& p) {
         // Column letters have no zero digit, so after Z (26) comes AA (27). The skips below reach
         // the next turning points: 52 is AZ and 53 is BA, 702 is ZZ and 703 is AAA.
         for (int i = 0; i < 26; ++i) p.Vazio();
         p.Texto("AA");
         p.NovaLinha();
         for (int i = 0; i < 51; ++i) p.Vazio();
         p.Texto("AZ");
         p.Texto("BA");
         p.NovaLinha();
         for (int i = 0; i < 701; ++i) p.Vazio();
         p.Texto("ZZ");
         p.Texto("AAA");
       },
       {"sheet|string(//m:c[1]/@r)|AA1", "sheet|string(//m:row[2]/m:c[1]/@r)|AZ2",
        "sheet|string(//m:row[2]/m:c[2]/@r)|BA2", "sheet|string(//m:row[3]/m:c[1]/@r)|ZZ3",
        "sheet|string(//m:row[3]/m:c[2]/@r)|AAA3"}},
      // Sheet names.
      {"aba_barra", "Vendas/2025", [](TPlanilhaXlsx&) {}, {"workbook|string(//m:sheet/@name)|Vendas 2025"}},
      {"aba_colchetes", "[[]]", [](TPlanilhaXlsx&) {}, {"workbook|string(//m:sheet/@name)|Planilha1"}},
      {"aba_vazia", "", [](TPlanilhaXlsx&) {}, {"workbook|string(//m:sheet/@name)|Planilha1"}},
      {"aba_quarenta", Quarenta(), [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|" + Quarenta().substr(0, 31)}},
      {"aba_cortada_e_aparada", std::string(30, 'x') + " yyyyyyyyy", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|" + std::string(30, 'x')}},
      {"aba_sinais", " Relação: CT-e* ", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|Relação  CT-e"}},
      {"aba_escapada", "A&B <\"C\">", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|A&B <\"C\">", "workbook|~|name=\"A&amp;B &lt;&quot;C&quot;&gt;\""}},
      // Counted in UTF-16 units: the emoji is two, so it no longer fits after 30.
      {"aba_utf16", std::string(30, 'a') + "\xF0\x9F\x98\x80", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|" + std::string(30, 'a')}},
      {"aba_acentos", std::string(28, 'a') + "ção", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|" + std::string(28, 'a') + "ção"}},
      {"aba_controles", "\x01\x02", [](TPlanilhaXlsx&) {}, {"workbook|string(//m:sheet/@name)|Planilha1"},
       {"Nome da aba: 2 caracteres que a planilha não aceita foram retirados ou trocados por \"" + kFFFD + "\"."}},
      {"aba_nao_caracteres", "Rela\xEF\xBF\xBE\x01o\xEF\xBF\xBF", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|Rela" + kFFFD + "o" + kFFFD},
       {"Nome da aba: 3 caracteres que a planilha não aceita foram retirados ou trocados por \"" + kFFFD + "\"."}},
      // Line breaks in an attribute read back as blanks: written as blanks.
      {"aba_quebras", "\tCT-e\r\nde março\n", [](TPlanilhaXlsx&) {},
       {"workbook|string(//m:sheet/@name)|CT-e  de março", "workbook|!~|\\r"},
       {"Nome da aba: 4 caracteres que a planilha não aceita foram retirados ou trocados por \"" + kFFFD + "\"."}},
  };
  return casos;
}

class PacoteXlsx : public testing::TestWithParam<Caso> {};

TEST_P(PacoteXlsx, PartesComoDevem) {
  const Caso& c = GetParam();
  // The name goes in raw and the writer cleans it. It is trimmed after the cut to 31 units too:
  // thirty "x", a blank and more letters end as the thirty "x". Signs a name may not hold, like
  // the slash in "Vendas/2025", go without a warning, while control characters and line breaks are
  // counted in one.
  TPlanilhaXlsx p(c.aba);
  c.preencher(p);
  const std::string arquivo = Pasta() + "/" + c.nome + ".xlsx";
  p.SalvarComo(arquivo);
  EXPECT_EQ(Verificar(arquivo, c.verificacoes), "");
  // Read after the save, so that warnings raised while filling and while saving are both compared.
  // A case that lists none requires that there are none.
  EXPECT_EQ(p.Alertas(), c.alertas);
}

// The generated names let one case be run by itself, as in Casos/PacoteXlsx.PartesComoDevem/vazia.
INSTANTIATE_TEST_SUITE_P(Casos, PacoteXlsx, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The program runs under the user's locale (a Brazilian one writes numbers
// with a comma); the sheet must still hold "." numbers.
TEST(PacoteXlsxLocale, NumerosNaoSeguemOLocaleDoProcesso) {
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale changes nothing, so leaving the test here needs no restoring.
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "locale pt_BR.UTF-8 ausente (scripts/install-deps)";
  TPlanilhaXlsx p("x");
  p.Decimal(1234.56);
  p.DataHora(TDateTime::Encode(2025, 3, 15, 12, 0));
  p.Largura(1, 10.5);
  const std::string arquivo = Pasta() + "/locale.xlsx";
  // The save must also happen under the Brazilian locale, so that numbers are covered whether they
  // are turned into text when added or when saved.
  p.SalvarComo(arquivo);
  // The locale belongs to the whole process, so it is put back before the checks run and before
  // other tests can see it.
  std::setlocale(LC_ALL, antes.c_str());
  EXPECT_EQ(Verificar(arquivo, {"sheet|string(//m:c[@r='A1']/m:v)|1234.56", "sheet|string(//m:c[@r='B1']/m:v)|45731.5",
                                "sheet|string(//m:col/@width)|10.5"}),
            "");
}

}  // namespace
