// The boleto PDF of each bank with a layout: one A4 page per title whose text shows
// payee, payer, due date, value and typeable line, and whose barcode reads back as the
// 44 digits with sound check digits. The pages are kept as PNG to be looked at.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "CenariosBoleto.h"
#include "FerramentasPdf.h"
#include "ReferenciaBoleto.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TZORoBoletoFC.h"
#include "platform/report/ERelatorioException.h"
#include "platform/report/TCodigoBarras.h"

namespace pb = platform::boleto;
namespace fs = std::filesystem;
using namespace fxtest::boleto;

namespace {

// pdftotext's layout mode may break a long line; compare without white space.
std::string SemEspacos(const std::string& s) {
  // The form feed is removed as well, since pdftotext puts one at the end of each page.
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '\n' && c != '\f') r += c;
  return r;
}

}  // namespace

// One bank per case: rendering and reading the pages back takes a while on a busy machine.
class ImpressaoPorBanco : public ::testing::TestWithParam<int> {};

TEST_P(ImpressaoPorBanco, PdfMostraOsDadosELeOCodigoDeBarras) {
  fxtest::AppQt();
  {
    const int banco = GetParam();
    // A folder for each bank keeps the pages of one case from overwriting those of another.
    const std::string pasta = fxtest::PastaTeste("boleto_pdf_" + std::to_string(banco));
    pb::TZORoBoleto b = Componente(banco);
    b.ListaDeBoletos = {TituloCompleto(banco), TituloSimples(banco)};
    pb::TZORoBoletoFC fc;
    // The component holds only a pointer to fc, so fc must stay alive until the last GerarPDF
    // call.
    b.ZORoBoletoFC = &fc;
    const std::string pdf = pasta + "/boleto.pdf";
    b.GerarPDF(pdf);
    ASSERT_TRUE(fs::exists(pdf));
    // The run of blanks is pdfinfo's column alignment and is part of the match.
    EXPECT_NE(fxtest::PdfInfo(pdf).find("Pages:           2\n"), std::string::npos);

    const std::string texto = fxtest::PdfTexto(pdf);
    const std::string compacto = SemEspacos(texto);
    for (std::size_t i = 0; i < b.ListaDeBoletos.size(); ++i) {
      const auto& t = b.ListaDeBoletos[i];
      // The expected texts come from a fresh calculation on the same title, so the page is
      // compared with what the component computes, whose digits have their own tests.
      const auto c = b.Calcular(t);
      EXPECT_NE(texto.find("Transportes Fretix Ltda"), std::string::npos);
      EXPECT_NE(texto.find(t.Sacado.NomeSacado), std::string::npos);
      // Both sides lose their white space, otherwise a typeable line broken over two lines would
      // not be found.
      EXPECT_NE(compacto.find(SemEspacos(c.linhaDigitavel)), std::string::npos) << c.linhaDigitavel;
      EXPECT_NE(texto.find(c.nossoNumero), std::string::npos) << c.nossoNumero;
    }
    EXPECT_NE(texto.find("10/03/2025"), std::string::npos);
    EXPECT_NE(texto.find("1.234,56"), std::string::npos);
    EXPECT_NE(texto.find("21/02/2025"), std::string::npos);
    EXPECT_NE(texto.find("99,90"), std::string::npos);
    EXPECT_NE(texto.find("Após o vencimento cobrar juros de R$ 1,23 por dia de atraso"), std::string::npos);
    EXPECT_NE(texto.find("Referente ao CT-e 42"), std::string::npos);

    // 300 dpi keeps the narrow bars several pixels wide for the reader; the logo test manages with
    // 72 because it samples a single colour.
    const auto paginas = fxtest::PdfParaPng(pdf, pasta + "/boleto", 300);
    ASSERT_EQ(paginas.size(), 2u);
    for (std::size_t i = 0; i < paginas.size(); ++i) {
      const auto codigos = fxtest::LerCodigos(paginas[i], "ITF");
      const std::string esperado = b.Calcular(b.ListaDeBoletos[i]).codigoBarras;
      // Exactly one code per page: a second would mean stray bars were read, and none would make
      // codigos[0] invalid, so the test stops here.
      ASSERT_EQ(codigos.size(), 1u) << paginas[i];
      EXPECT_EQ(codigos[0], esperado);
      ASSERT_EQ(codigos[0].size(), 44u);
      // Recomputes the check digit from the digits read off the image.
      EXPECT_EQ(codigos[0].substr(4, 1), std::to_string(RefDigitoGeral(codigos[0])));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ImpressaoBoleto, ImpressaoPorBanco, ::testing::Values(1, 104, 237, 756));

TEST(ImpressaoBoleto, LogoDoBancoQuandoHaNaPasta) {
  fxtest::AppQt();
  const std::string pasta = fxtest::PastaTeste("boleto_logo");
  pb::TZORoBoleto b = Componente(756);
  b.ListaDeBoletos = {TituloCompleto(756)};
  pb::TZORoBoletoFC fc;
  b.ZORoBoletoFC = &fc;

  // fc keeps this folder for both prints. The second one picks up the logo saved in between, so
  // the folder is searched again at each GerarPDF call.
  fc.DirLogo = pasta;  // no logo there: the bank's name takes its place
  b.GerarPDF(pasta + "/sem.pdf");
  EXPECT_NE(fxtest::PdfTexto(pasta + "/sem.pdf").find("Sicoob"), std::string::npos);

  QImage logo(300, 60, QImage::Format_RGB32);
  logo.fill(QColor(0, 120, 60));
  // The logo is found by name: the bank number followed by .png, in the folder of DirLogo.
  ASSERT_TRUE(logo.save(QString::fromStdString(pasta + "/756.png")));
  b.GerarPDF(pasta + "/com.pdf");
  // The image takes the place of the name, so the name must be gone from the page's text.
  EXPECT_EQ(fxtest::PdfTexto(pasta + "/com.pdf").find("Sicoob"), std::string::npos);
  const auto png = fxtest::PdfParaPng(pasta + "/com.pdf", pasta + "/com", 72);
  ASSERT_EQ(png.size(), 1u);
  // The logo's green near the page's top-left corner (7 mm margin, 72 dpi).
  const QImage pagina(QString::fromStdString(png[0]));
  // At 72 dpi a pixel is about 0.35 mm, so this point lies some 14 mm from the left and 10.6 mm
  // from the top, inside the 7 mm margin. The limits below leave room for colour shifts in
  // rendering.
  const QColor cor = pagina.pixelColor(40, 30);
  EXPECT_TRUE(cor.red() < 40 && cor.green() > 90 && cor.blue() < 100) << cor.name().toStdString();
}

TEST(ImpressaoBoleto, BancoSemLeiauteOuTituloRecusadoNaoGeraArquivo) {
  fxtest::AppQt();
  const std::string pasta = fxtest::PastaTeste("boleto_recusado");
  pb::TZORoBoletoFC fc;
  struct Caso { int banco; std::function<void(pb::TZORoBoleto&)> mudar; std::string mensagem; };
  const Caso casos[] = {
      {341, [](auto&) {}, "Banco 341 sem leiaute de boleto/remessa disponível."},
      {1, [](auto& b) { b.ListaDeBoletos.back().ValorDocumento = -1; }, "Valor do título inválido"},
      {104, [](auto& b) { b.ListaDeBoletos.clear(); }, "Nenhum título para imprimir"},
      {237, [](auto& b) { b.ZORoBoletoFC = nullptr; }, "Componente de boleto sem impressão configurada"},
  };
  for (const auto& c : casos) {
    pb::TZORoBoleto b = Componente(c.banco);
    b.ListaDeBoletos = {TituloCompleto(c.banco), TituloSimples(c.banco)};
    b.ZORoBoletoFC = &fc;
    // Runs after the list and the print component are set, so a case can take away what was just
    // prepared.
    c.mudar(b);
    std::string erro;
    try {
      b.GerarPDF(pasta + "/boleto.pdf");
    } catch (const pb::EBoletoException& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.mensagem);
    EXPECT_FALSE(fs::exists(pasta + "/boleto.pdf")) << c.mensagem;
  }
}

TEST(ImpressaoBoleto, Interleaved2de5RecusaOQueMudariaAoSerLido) {
  using platform::report::TCodigoBarras;
  const auto s = TCodigoBarras::Interleaved2de5("00193373700000001000500940144816060680935031");
  // Start (4 modules), 22 digit pairs of 18, stop (5): 405 modules.
  EXPECT_EQ(s.modulosLargura, 405);
  // Digits are encoded in pairs, so an odd count would need an added zero and would read back as a
  // different number. A letter has no pattern at all, and an empty text leaves nothing to encode.
  for (const char* ruim : {"123", "12a4", ""})
    EXPECT_THROW((void)TCodigoBarras::Interleaved2de5(ruim), platform::report::ERelatorioException) << ruim;
}
