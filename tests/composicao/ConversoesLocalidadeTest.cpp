// Every number the program shows, reads, stores, sends, prints and exports gives
// the same text under the offices' locale (pt_BR.UTF-8, whose C library writes
// and reads a decimal comma) as under C.UTF-8: one table, run under both with
// the C library's and the C++ global locale really switched.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include "app/reports/TFormatoRelatorio.h"
#include "dfe/util/Numeros.h"
#include "dfe/xml/RenderizacaoCampo.h"
#include "framework/TFormatSettings.h"
#include "framework/dao/TvxValorSQL.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TRegistroCnab.h"
#include "platform/boleto/TZORoBoletoFC.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/ValueText.h"
#include "platform/types/NumeroTexto.h"
#include "platform/xlsx/TPlanilhaXlsx.h"
#include "platform/zip/SafeUnzip.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
namespace fs = std::filesystem;

// The test parameter is a locale name, and every TEST_P below runs once under each. setlocale
// governs the C functions such as snprintf and strtod, while std::locale::global sets what newly
// made C++ streams start with, so SetUp switches both and TearDown puts both back for the tests
// that follow in the same process.
class ConversoesLocalidade : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // With nullptr setlocale only asks for the current name. The text it points to may be
    // overwritten by the next setlocale call, so it is copied into a string. Both old locales are
    // kept before anything can stop SetUp, because TearDown runs even after a failed ASSERT.
    anterior_ = std::setlocale(LC_ALL, nullptr);
    globalAnterior_ = std::locale();
    // This comes before std::locale(GetParam()), which throws for a name the system lacks; the
    // ASSERT leaves SetUp with a readable message and the test body does not run.
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam() << " is not installed";
    std::locale::global(std::locale(GetParam()));
    // The table proves something only where the C library really writes a comma.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_EQ(buf, std::string(std::string(GetParam()).rfind("pt_BR", 0) == 0 ? "1,5" : "1.5"));
  }
  void TearDown() override {
    // The order matters: std::locale::global, given a named locale, also calls setlocale for the C
    // library. Putting the C locale back last leaves it exactly as it was saved.
    std::locale::global(globalAnterior_);
    std::setlocale(LC_ALL, anterior_.c_str());
  }

 private:
  std::string anterior_;
  std::locale globalAnterior_;
};

// One amount and the text expected of it in each form. The two-place columns round, while celula
// keeps the number as given: 999.995 is 1000.00 in sql and xml but 999.995 in the cell.
struct Valor {
  double numero;
  const char* tela;      // what a money field and the lists show
  const char* sql;       // two places, as the data layer writes them into SQL
  const char* xml;       // a tcDe2 element of the CT-e
  const char* centavos;  // a CNAB amount of 15 positions
  const char* celula;    // the value of an XLSX number cell
};

// The rows cover padding (1555.5 to 1555.50), zero, a lone cent, two grouping points
// (1.234.567,89), a rounding that carries into a new thousand (999.995 to 1.000,00) and a whole
// number. centavos drops the separator and fills with zeros on the left: 1555.50 is 155550 cents,
// then 15 digits.
constexpr Valor kValores[] = {
    {1555.5, "1.555,50", "1555.50", "1555.50", "000000000155550", "1555.5"},
    {0.0, "0,00", "0.00", "0.00", "000000000000000", "0"},
    {0.01, "0,01", "0.01", "0.01", "000000000000001", "0.01"},
    {1234567.89, "1.234.567,89", "1234567.89", "1234567.89", "000000123456789", "1234567.89"},
    {999.995, "1.000,00", "1000.00", "1000.00", "000000000100000", "999.995"},
    {100, "100,00", "100.00", "100.00", "000000000010000", "100"},
};

TEST_P(ConversoesLocalidade, MoneyShowsInTheOfficesForm) {
  for (const Valor& v : kValores) {
    const std::string tela = v.tela;
    EXPECT_EQ(vx::NumeroTexto::Brasileiro(v.numero), tela);
    EXPECT_EQ(ds::ValueText::CurrencyText(db::Value(v.numero)), "R$ " + tela);
    // The same amount given as text with a point must be read as a decimal: 1555.50 shows as R$
    // 1.555,50, not as 155550 with its point taken for grouping.
    EXPECT_EQ(ds::ValueText::CurrencyText(db::Value(std::string(v.sql))), "R$ " + tela) << "numeric column";
    EXPECT_EQ(app::reports::TFormatoRelatorio::Formatar(v.numero, "R$ 2 Casas Decimais"), "R$ " + tela);
    EXPECT_EQ(dfe::FormatarNumeroBR(v.numero), tela) << "DACTE";
  }
  // The minus goes before the currency sign, not between it and the digits.
  EXPECT_EQ(ds::ValueText::CurrencyText(db::Value(-1555.5)), "-R$ 1.555,50");
  EXPECT_EQ(platform::boleto::TZORoBoletoFC::FormatarValor(1555.5), "1.555,50") << "boleto";
  // These three write a comma but no grouping point. FloatText adds no zeros (1555,5),
  // FloatToStrFixo fills to the places asked (1555,50), and FloatToStrGeral turns to an exponent
  // for a very small number, with the comma in its mantissa.
  EXPECT_EQ(ds::ValueText::FloatText(1555.5), "1555,5");
  EXPECT_EQ(vx::FloatToStrFixo(1555.5, 2, vx::FormatoVirgula()), "1555,50");
  EXPECT_EQ(vx::FloatToStrGeral(0.000001234, vx::FormatoVirgula()), "1,234E-6");
}

TEST_P(ConversoesLocalidade, MoneyTypedAsShownIsTakenAndShownAgain) {
  for (const auto tipo : {db::FieldType::Numeric, db::FieldType::Float}) {
    ds::MemDataSet d;
    d.AddColumn("valor", tipo);
    // A numeric column's values arrive as exact text.
    d.AddRow({tipo == db::FieldType::Numeric ? db::Value(std::string("1555.50")) : db::Value(1555.5)});
    d.Open();
    ds::DataField& campo = d.FieldByName("valor");
    campo.setCurrency(true);
    EXPECT_EQ(ds::ValueText::CurrencyText(campo.Value()), "R$ 1.555,50");
    // Beside a comma, points only group: 12.345.678,9 is read as 12345678.9. Without a comma, the
    // single point of 1555.5 is the decimal mark. The shown text always comes back with two
    // places, whatever was typed.
    const struct {
      const char* digitado;
      double lido;
      const char* mostrado;
    } casos[] = {{"1.555,51", 1555.51, "R$ 1.555,51"},
                 {"1.555,50", 1555.5, "R$ 1.555,50"},
                 {"1555,5", 1555.5, "R$ 1.555,50"},
                 {"0,01", 0.01, "R$ 0,01"},
                 {"12.345.678,9", 12345678.9, "R$ 12.345.678,90"},
                 {"-7,25", -7.25, "-R$ 7,25"},
                 {"1555.5", 1555.5, "R$ 1.555,50"}};
    for (const auto& c : casos) {
      // Each case has its own edit, ended by Cancel instead of a post, so no typed value is
      // carried on as the row's stored one.
      d.Edit();
      ASSERT_NO_THROW(campo.SetText(c.digitado)) << c.digitado;
      EXPECT_DOUBLE_EQ(campo.AsFloat(), c.lido) << c.digitado;
      EXPECT_EQ(ds::ValueText::CurrencyText(campo.Value()), c.mostrado) << c.digitado;
      d.Cancel();
    }
    // Two commas leave no single decimal mark, so SetText throws instead of taking part of the
    // text.
    d.Edit();
    EXPECT_THROW(campo.SetText("1,2,3"), ds::DataSetError);
    d.Cancel();
  }
}

TEST_P(ConversoesLocalidade, StoredAndSentTextsUseThePoint) {
  for (const Valor& v : kValores) {
    EXPECT_EQ(vx::TvxValorSQL::NumeroSQL(v.numero, 2), v.sql);
    EXPECT_EQ(vx::FloatToStrFixo(v.numero, 2, vx::FormatoPonto()), v.sql);
    EXPECT_EQ(dfe::campo::Renderizar(dfe::campo::Variante::Dom, dfe::tcDe2, dfe::TValorCampo(v.numero), 1, 15, 1, '.', false).texto,
              v.xml);
    EXPECT_EQ(dfe::NumeroParaTexto(v.numero, '.', "0.00"), v.xml);
    // The two readers are compared with each other and not with v.numero, since the text is
    // already rounded: 1000.00 cannot give back 999.995.
    EXPECT_DOUBLE_EQ(dfe::TextoParaNumero(v.sql), vx::NumeroTexto::Ler(v.sql).value());
    // The amount is rounded to two places before it becomes cents, so 999.995 goes through 1000.00
    // to 100000. The field fills positions 1 to 15 of a record of 15, so Texto() is that field
    // alone.
    const auto registro = platform::boleto::TRegistroCnab(15).Num(
        1, 15, platform::boleto::TCodigoBarrasBoleto::Centavos(vx::TvxValorSQL::Arredonda(v.numero, 2)), "Valor");
    EXPECT_EQ(registro.Texto(), v.centavos);
  }
  // Zero places does not cut the fraction here: 1555.5 keeps its .5.
  EXPECT_EQ(vx::TvxValorSQL::NumeroSQL(1555.5, 0), "1555.5");
  EXPECT_EQ(db::Value(1555.5).ToParameterText(), "1555.5");
  double lido = 0;
  EXPECT_TRUE(vx::TryStrToFloat("1555.5", lido, vx::FormatoPonto()));
  EXPECT_DOUBLE_EQ(lido, 1555.5);
  EXPECT_TRUE(vx::TryStrToFloat("1555,5", lido, vx::FormatoVirgula()));
  EXPECT_DOUBLE_EQ(lido, 1555.5);
}

TEST_P(ConversoesLocalidade, SpreadsheetCellsHoldThePointForm) {
  // The locale's name in the folder keeps the two runs apart, and clearing it first means a
  // workbook left by an earlier run cannot satisfy the search below.
  const fs::path pasta = fs::path(FX_TEST_TMP) / "conversoes" / (std::string(GetParam()) + "_xlsx");
  fs::remove_all(pasta);
  fs::create_directories(pasta / "aberto");
  platform::xlsx::TPlanilhaXlsx p("Valores");
  for (const Valor& v : kValores) {
    p.NovaLinha();
    p.Decimal(v.numero);
  }
  // An XLSX file is a zip, so it is unpacked and the sheet's XML searched as raw text; reading it
  // back through a number parser could hide a comma.
  p.SalvarComo((pasta / "valores.xlsx").string());
  (void)platform::zip::SafeUnzip::Extract(pasta / "valores.xlsx", pasta / "aberto");
  std::ifstream in(pasta / "aberto" / "xl" / "worksheets" / "sheet1.xml");
  const std::string folha{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The tags are part of the searched text so that a value must fill its whole cell: 100 alone
  // would also be found inside 1000.
  for (const Valor& v : kValores)
    EXPECT_NE(folha.find("<v>" + std::string(v.celula) + "</v>"), std::string::npos) << v.celula << "\n" << folha;
}

// The suffix is chosen by the first letter because a test name takes only letters, digits and
// underscores, and pt_BR.UTF-8 has a point and a hyphen.
INSTANTIATE_TEST_SUITE_P(Localidades, ConversoesLocalidade, ::testing::Values("pt_BR.UTF-8", "C.UTF-8"),
                         [](const auto& info) { return std::string(info.param).substr(0, 1) == "p" ? "ptBR" : "C"; });

}  // namespace
