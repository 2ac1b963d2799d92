/*
 * Checks the helpers that prepare a report before printing or export: loading a logo, settling the
 * PDF's target path, copying print settings and margins, placing the logo and fitting text. The
 * table-driven tests build fresh inputs for each row and compare the result with the row's
 * expectation. The logo and path tests also put real files in a test folder, and these must be
 * written before the loop that names them runs. Several helpers change the object they are given,
 * so no row reuses an object adjusted by another.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <filesystem>

#include "FerramentasPdf.h"
#include "dfe/base/EZORoException.h"
#include "dfe/util/Arquivos.h"
#include "print/TDFeReportLayout.h"

using namespace platform::report;
using print::TDFeReportLayout;

namespace {

class TDFeReportLayoutTest : public ::testing::Test {
 protected:
  // Qt needs a GUI application object to measure fonts, so one is asked for before each test body.
  void SetUp() override { fxtest::AppQt(); }
};

// Encodes a solid red picture in memory, so the same bytes can be written to a file or passed
// directly as the logo's data.
QByteArray Png(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// A PNG signature and header chunk of 60000 x 60000 RGBA pixels and nothing else.
std::string PngGigante() {
  QByteArray ihdr("IHDR");
  const quint32 lado = 60000;
  // PNG stores integers high byte first. The shifts are 24, 16, 8 and 0, so 60000 (0xEA60) becomes
  // 00 00 EA 60. Width goes in first, then height.
  for (int i = 3; i >= 0; --i) ihdr.append(static_cast<char>((lado >> (8 * i)) & 0xFF));
  for (int i = 3; i >= 0; --i) ihdr.append(static_cast<char>((lado >> (8 * i)) & 0xFF));
  // The explicit length keeps the zero bytes, which would otherwise end the literal early.
  ihdr.append("\x08\x06\x00\x00\x00", 5);
  // CRC-32 of type and data, as the format asks.
  quint32 crc = 0xFFFFFFFFu;
  for (unsigned char b : ihdr) {
    crc ^= b;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero when it is not, so the
    // polynomial is mixed in only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  QByteArray r("\x89PNG\r\n\x1a\n", 8);
  // The length field counts the chunk's data without its four type letters: 4 + 4 + 5 = 13.
  r.append(QByteArray("\x00\x00\x00\x0d", 4));
  r.append(ihdr);
  for (int i = 3; i >= 0; --i) r.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return r.toStdString();
}

}  // namespace

TEST_F(TDFeReportLayoutTest, CarregarLogo) {
  const std::string pasta = fxtest::PastaTeste("logo");
  const std::string arquivoPng = pasta + "/logo.png";
  const QByteArray png = Png(40, 20);
  {
    // The inner block destroys the QFile, which flushes and closes it before the logo is read back
    // by path.
    QFile f(QString::fromStdString(arquivoPng));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
  }
  const std::string naoImagem = pasta + "/texto.png";
  {
    QFile f(QString::fromStdString(naoImagem));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma imagem");
  }
  struct Caso {
    std::string logo;
    bool esperado;
    // Compared only in rows that expect a picture.
    int largura;
  } casos[] = {
      {"", false, 0},
      {"   ", false, 0},
      {arquivoPng, true, 40},
      // The picture's data itself.
      {png.toStdString(), true, 40},
      {pasta + "/falta.png", false, 0},
      // A file that is there but holds no picture is not a logo.
      {naoImagem, false, 0},
      // Hostile data: a picture cut after its header, and one whose header claims
      // 60000 x 60000 pixels (refused by the reader's allocation limit, never allocated).
      {png.left(40).toStdString(), false, 0},
      {PngGigante(), false, 0},
  };
  for (const auto& c : casos) {
    // Starts as a valid 5 x 5 picture, so the null check below passes on a failed load only if
    // CarregarLogo really cleared it.
    QImage img(5, 5, QImage::Format_RGB32);
    // The logo may be raw picture bytes, so the failure message shows at most 40 of them.
    EXPECT_EQ(TDFeReportLayout::CarregarLogo(img, c.logo), c.esperado) << c.logo.substr(0, 40);
    EXPECT_EQ(img.isNull(), !c.esperado);
    if (c.esperado) {
      EXPECT_EQ(img.width(), c.largura);
    }
  }
}

TEST_F(TDFeReportLayoutTest, AjustarFiltroPDF) {
  const std::string pasta = fxtest::PastaTeste("filtro_pdf");
  // A regular file where a folder would have to be created.
  const std::string bloqueio = pasta + "/arquivo";
  { QFile f(QString::fromStdString(bloqueio)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
  struct Caso {
    std::string arquivo;
    std::string esperado;  // file name, or the error text
    bool erro;
  } casos[] = {
      {"", "Erro ao gerar PDF. Arquivo não informado", true},
      {"   ", "Erro ao gerar PDF. Arquivo não informado", true},
      {"so_nome.pdf", dfe::PastaDados() + "so_nome.pdf", false},
      {"  " + pasta + "/a/b/c/doc.pdf ", pasta + "/a/b/c/doc.pdf", false},
      {bloqueio + "/sub/doc.pdf", "Erro ao gerar PDF. Diretório: " + bloqueio + "/sub/ não pode ser criado", true},
  };
  // A row ends either with a path or with an exception. Both branches check the erro flag, so an
  // error that is not raised fails just as an unexpected one does.
  for (const auto& c : casos) {
    print::TZORoDFeReport config;
    config.MostraStatus = false;
    TDocumentoPdf pdf;
    // Set opposite to MostraStatus, so the check after the call proves that the setting was
    // copied.
    pdf.mostrarProgresso = true;
    try {
      TDFeReportLayout::AjustarFiltroPDF(pdf, config, c.arquivo);
      EXPECT_FALSE(c.erro) << c.arquivo;
      EXPECT_EQ(pdf.arquivo, c.esperado);
      EXPECT_FALSE(pdf.mostrarProgresso);
    } catch (const dfe::EZORoException& e) {
      EXPECT_TRUE(c.erro) << c.arquivo;
      EXPECT_EQ(e.Message(), c.esperado);
    }
  }
  // The fourth row's file lies three folders deep; adjusting the path must also have created them.
  EXPECT_TRUE(std::filesystem::is_directory(pasta + "/a/b/c"));
}

TEST_F(TDFeReportLayoutTest, AjustarReportEMargem) {
  struct Caso {
    bool preview, setup, status;
    int copias;
    // The dialog is expected only with setup on and preview off: the first row has both on and
    // gets none, the second has setup alone and gets it.
    bool dialogo;
    const char* impressora;
  } casos[] = {
      {true, true, true, 2, false, "HP"},
      {false, true, false, 1, true, "HP"},
      {false, false, true, 3, false, "HP"},
      // No copies: the printer is left as it is.
      {false, false, true, 0, false, ""},
  };
  for (const auto& c : casos) {
    print::TZORoDFeReport config;
    config.MostraPreview = c.preview;
    config.MostraSetup = c.setup;
    config.MostraStatus = c.status;
    config.SetNumCopias(c.copias);
    // Set in every row, so the empty name expected with 0 copies shows that the printer was not
    // assigned.
    config.Impressora = "HP";
    TRelatorio r;
    TDFeReportLayout::AjustarReport(r, config);
    EXPECT_EQ(r.impressao.mostrarDialogo, c.dialogo);
    EXPECT_EQ(r.impressao.mostrarProgresso, c.status);
    EXPECT_EQ(r.impressao.copias, c.copias);
    EXPECT_EQ(r.impressao.impressora, c.impressora);
    EXPECT_TRUE(r.impressao.duplexDesligado);
  }
  print::TZORoDFeReport config;
  TRelatorio r;
  TDFeReportLayout::AjustarMargem(r, config);
  // QMarginsF takes left, top, right, bottom: an untouched configuration gives 6 mm on the left
  // and 5.1 mm on the right.
  EXPECT_EQ(r.margensMm, QMarginsF(6.0, 8.0, 5.1, 8.0));
}

TEST_F(TDFeReportLayoutTest, AjustarLogo) {
  struct Caso {
    // Dimensionar wins over Esticar: with both on the picture is Proporcional, with Esticar alone
    // it is stretched, and with neither it keeps its original size.
    bool dimensionar, esticar;
    int altura, esquerda, topo, largura;
    TAjusteImagem ajuste;
    // With all four measures at 0 the designed rectangle stays. Once Altura is set, all four
    // replace it, zeros included: Altura 50 alone gives (0, 0, 0, 50), not a mix with the design.
    QRectF area;
  } casos[] = {
      {false, true, 0, 0, 0, 0, TAjusteImagem::Esticar, QRectF(2, 3, 257, 100)},
      {true, true, 0, 0, 0, 0, TAjusteImagem::Proporcional, QRectF(2, 3, 257, 100)},
      {false, false, 0, 0, 0, 0, TAjusteImagem::Original, QRectF(2, 3, 257, 100)},
      {false, true, 50, 0, 0, 0, TAjusteImagem::Esticar, QRectF(0, 0, 0, 50)},
      {false, true, 60, 10, 5, 120, TAjusteImagem::Esticar, QRectF(10, 5, 120, 60)},
  };
  for (const auto& c : casos) {
    print::TExpandeLogoMarcaConfig cfg;
    cfg.Dimensionar = c.dimensionar;
    cfg.Esticar = c.esticar;
    cfg.Altura = c.altura;
    cfg.Esquerda = c.esquerda;
    cfg.Topo = c.topo;
    cfg.Largura = c.largura;
    TElemento img = TElemento::Imagem("logo", QRectF(2, 3, 257, 100));
    TDFeReportLayout::AjustarLogo(img, cfg);
    EXPECT_EQ(img.ajuste, c.ajuste);
    EXPECT_EQ(img.area, c.area);
  }
}

TEST_F(TDFeReportLayoutTest, AjustesDeTexto) {
  TElemento memo = TElemento::Memo("m", QRectF(0, 0, 120, 20), "TEXTO LONGO QUE NÃO CABE NESTA LARGURA", TFonte::Arial(12));
  TDFeReportLayout::DiminuirFonteSeNecessario(memo, 7);
  EXPECT_LT(memo.fonte.tamanho, 12);
  EXPECT_GE(memo.fonte.tamanho, 7);
  const QString texto = QString::fromStdString(memo.texto);
  // Shrinking may stop for either reason: the text fits the memo's width of 120, or the size has
  // reached the minimum of 7 and the text may still be too wide.
  EXPECT_TRUE(memo.fonte.tamanho == 7 || memo.fonte.LarguraTexto(texto) <= 120);
  // Fits already: the size stays.
  TElemento curto = TElemento::Memo("c", QRectF(0, 0, 300, 20), "CURTO", TFonte::Arial(12));
  TDFeReportLayout::DiminuirFonteSeNecessario(curto, 7);
  EXPECT_EQ(curto.fonte.tamanho, 12);
  // A minimum below 1 counts as 1.
  TElemento minimo = TElemento::Memo("x", QRectF(0, 0, 1, 20), "XXXXXXXXXXXXXXXX", TFonte::Arial(3));
  // Sixteen letters cannot fit a width of 1, so the size falls until the minimum stops it.
  TDFeReportLayout::DiminuirFonteSeNecessario(minimo, 0);
  EXPECT_EQ(minimo.fonte.tamanho, 1);

  const TFonte f = TFonte::Arial(8);
  const std::string espacado = TDFeReportLayout::EspacejarTextoGrafico("CT-e|NÚMERO|SÉRIE", 300, f);
  // The padded text is measured in the same font that was passed in. It must stay under 300 but
  // come within 20 of it, which leaves room for differences in font metrics.
  EXPECT_LT(f.LarguraTexto(QString::fromStdString(espacado)), 300);
  EXPECT_GT(f.LarguraTexto(QString::fromStdString(espacado)), 280);
  EXPECT_EQ(espacado.find('|'), std::string::npos);
  EXPECT_EQ(espacado.substr(0, 4), "CT-e");
  // A width of 0 leaves the text untouched, bars included.
  EXPECT_EQ(TDFeReportLayout::EspacejarTextoGrafico("A|B", 0, f), "A|B");
}
