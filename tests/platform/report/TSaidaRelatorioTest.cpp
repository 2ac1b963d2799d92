/*
 * Drives report output from a TRelatorio built in memory to real results: PDF files, a PDF stream,
 * a printer writing to a file, and the preview dialog. Montar builds the sample page,
 * TSaidaRelatorio writes or shows it, and the fxtest helpers read the result back as text,
 * metadata or page images. The preview tests arm a timer before calling Visualizar, because that
 * call blocks in the dialog and the timer's handler has to inspect and close it. The last two
 * tests skip the PDF and paint one element on a QImage to check clipping and line pitch.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <filesystem>

#include "FerramentasPdf.h"
#include "platform/report/ERelatorioException.h"
#include "platform/report/TPintorRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"

using namespace platform::report;

namespace {

const std::string kChave = "35261211222333000181570010000012341123456780";
const std::string kQr = "https://exemplo.invalid/cte/qrCode?chCTe=35261211222333000181570010000012341123456780&tpAmb=2";

// One page: a frame at the origin, a label, a page number, a Code 128 and a QR code.
void Montar(TRelatorio& r, const std::string& rotulo) {
  r.titulo = rotulo;
  auto& b = r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 300);
  // The frame begins at the layout origin and no other element lies further left or higher, so its
  // corner marks where the margins end. PrimeiroEscuro depends on that.
  b.Adicionar(TElemento::Retangulo("quadro", QRectF(0, 0, 600, 300), 1));
  b.Adicionar(TElemento::Rotulo("texto", QRectF(10, 10, 400, 14), rotulo, TFonte::Arial(10, true)));
  auto& pagina = b.Adicionar(TElemento::Rotulo("pag", QRectF(420, 10, 170, 14), "FOLHA %1 DE %2", TFonte::Times(9)));
  // Turns the label from plain text into a page-number template: %1 becomes the page and %2 the
  // total, giving "FOLHA 1 DE 1" on a single page.
  pagina.conteudo = TConteudo::NumeroPagina;
  // A label holding "%1" text is printed as it stands.
  b.Adicionar(TElemento::Rotulo("literal", QRectF(10, 30, 300, 14), "valor %1 literal", TFonte::Courier(8)));
  b.Adicionar(TElemento::Code128("barras", QRectF(30, 60, 330, 40), kChave));
  b.Adicionar(TElemento::QRCode("qr", QRectF(400, 60, 98, 75), kQr));
}

class TSaidaRelatorioTest : public ::testing::Test {
 protected:
  void SetUp() override { fxtest::AppQt(); }
};

// Leftmost and topmost dark pixel of a page image.
QPoint PrimeiroEscuro(const std::string& png) {
  QImage img(QString::fromStdString(png));
  // Both start one past the image, so a page with no dark pixel returns (width, height). The two
  // minima are kept apart: the point is a corner of the dark area's bounding box and need not be
  // dark itself.
  int minX = img.width(), minY = img.height();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
      }
  return {minX, minY};
}

}  // namespace

TEST_F(TSaidaRelatorioTest, PdfComTituloPalavrasChaveBarrasEMargens) {
  const std::string pasta = fxtest::PastaTeste("saida_pdf");
  TRelatorio r;
  Montar(r, "Relatório de teste");
  r.margensMm = QMarginsF(10, 20, 10, 10);
  TDocumentoPdf doc;
  // This title differs from the report's titulo, which shows which of the two reaches the PDF
  // metadata. Its angle brackets must come out raw in the plain info and escaped in the XML
  // metadata.
  doc.titulo = "Título <do> relatório";
  doc.palavrasChave = "Número: 1; Cliente: A & B";
  const std::string arquivo = pasta + "/saida.pdf";
  TSaidaRelatorio::GravarPdf(r, arquivo, doc);

  const std::string info = fxtest::PdfInfo(arquivo);
  EXPECT_NE(info.find("Title:           Título <do> relatório"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  const std::string meta = fxtest::PdfInfo(arquivo, true);
  EXPECT_NE(meta.find("<pdf:Keywords>Número: 1; Cliente: A &amp; B</pdf:Keywords>"), std::string::npos) << meta;
  EXPECT_NE(meta.find("Título &lt;do&gt; relatório"), std::string::npos) << meta;

  const std::string texto = fxtest::PdfTexto(arquivo);
  EXPECT_NE(texto.find("Relatório de teste"), std::string::npos) << texto;
  EXPECT_NE(texto.find("FOLHA 1 DE 1"), std::string::npos) << texto;
  EXPECT_NE(texto.find("valor %1 literal"), std::string::npos) << texto;
  const std::string fontes = fxtest::Executar("pdffonts", {QString::fromStdString(arquivo)}).texto;
  EXPECT_NE(fontes.find("LiberationSans-Bold"), std::string::npos) << fontes;
  EXPECT_NE(fontes.find("LiberationSerif"), std::string::npos) << fontes;

  const auto pngs = fxtest::PdfParaPng(arquivo, pasta + "/pagina");
  ASSERT_EQ(pngs.size(), 1u);
  EXPECT_EQ(fxtest::LerCodigos(pngs[0], "Code128"), std::vector<std::string>{kChave});
  EXPECT_EQ(fxtest::LerCodigos(pngs[0], "QRCode"), std::vector<std::string>{kQr});
  // The frame starts at the margins: 10 mm and 20 mm at 300 dpi.
  const QPoint canto = PrimeiroEscuro(pngs[0]);
  // 10 / 25.4 * 300 is about 118 pixels and 20 / 25.4 * 300 about 236; the 3 pixels of slack
  // absorb line width and rasterizing. Unequal margins catch a swap of left and top.
  EXPECT_NEAR(canto.x(), 10 / 25.4 * 300, 3);
  EXPECT_NEAR(canto.y(), 20 / 25.4 * 300, 3);
}

TEST_F(TSaidaRelatorioTest, PdfEmDispositivoECadeia) {
  TRelatorio a, b;
  Montar(a, "Primeiro");
  Montar(b, "Segundo");
  // Asked after page 1 it answers true and after page 2 false, so b prints two pages; with a's
  // single page the chain gives three.
  b.maisPaginas = [](int p) { return p < 2; };
  a.Encadear(b);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  TSaidaRelatorio::GravarPdf(a, buf, TDocumentoPdf{});
  ASSERT_TRUE(bytes.startsWith("%PDF-"));
  const std::string arquivo = fxtest::PastaTeste("saida_fluxo") + "/f.pdf";
  QFile f(QString::fromStdString(arquivo));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  EXPECT_NE(fxtest::PdfInfo(arquivo).find("Pages:           3"), std::string::npos);
  const std::string texto = fxtest::PdfTexto(arquivo);
  // Numbering and total restart for each report of the chain, hence "1 DE 1" before "1 DE 2" and
  // "2 DE 2" rather than a running count to 3.
  const auto p1 = texto.find("FOLHA 1 DE 1"), p2 = texto.find("FOLHA 1 DE 2"), p3 = texto.find("FOLHA 2 DE 2");
  // npos is the largest size_t, so a missing later text would satisfy the comparisons below;
  // presence is settled first.
  ASSERT_NE(p1, std::string::npos);
  ASSERT_NE(p2, std::string::npos);
  ASSERT_NE(p3, std::string::npos);
  EXPECT_LT(p1, p2);
  EXPECT_LT(p2, p3);
}

TEST_F(TSaidaRelatorioTest, ArquivoQueNaoPodeSerGravadoDizQual) {
  TRelatorio r;
  Montar(r, "x");
  const std::string arquivo = fxtest::PastaTeste("saida_erro") + "/nao/existe/x.pdf";
  try {
    TSaidaRelatorio::GravarPdf(r, arquivo, TDocumentoPdf{});
    FAIL();
  } catch (const ERelatorioException& e) {
    EXPECT_NE(std::string(e.what()).find(arquivo), std::string::npos) << e.what();
  }
}

TEST_F(TSaidaRelatorioTest, ImpressoraComArquivoDeSaida) {
  const std::string arquivo = fxtest::PastaTeste("saida_impressora") + "/impresso.pdf";
  TRelatorio r;
  Montar(r, "Impresso");
  // With an output file set, the printer path produces a PDF that can be read back like the
  // others, without a physical printer.
  r.impressao.arquivoSaida = arquivo;
  r.impressao.copias = 1;
  ASSERT_TRUE(TSaidaRelatorio::Imprimir(r));
  EXPECT_NE(fxtest::PdfTexto(arquivo).find("Impresso"), std::string::npos);
  EXPECT_NE(fxtest::PdfInfo(arquivo).find("(A4)"), std::string::npos);
}

TEST_F(TSaidaRelatorioTest, VisualizacaoMostraAsPaginasDaCadeia) {
  TRelatorio a, b;
  Montar(a, "Primeiro");
  Montar(b, "Segundo");
  a.Encadear(b);
  int paginas = -1;
  bool temSalvar = false;
  QString titulo;
  QTimer::singleShot(300, [&] {
    auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    titulo = dlg->windowTitle();
    if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) paginas = w->pageCount();
    for (auto* barra : dlg->findChildren<QToolBar*>())
      for (auto* acao : barra->actions()) temSalvar |= acao->text() == "Salvar PDF";
    dlg->resize(900, 700);
    dlg->grab().save(QString(FX_TEST_TMP) + "/visualizacao_relatorio.png");
    dlg->reject();
  });
  TSaidaRelatorio::Visualizar(a, "Prévia", TDocumentoPdf{});
  EXPECT_EQ(paginas, 2);
  EXPECT_TRUE(temSalvar);
  EXPECT_EQ(titulo, "Prévia");
}

// "Salvar PDF" of the preview proposes the document's own file in its folder
// (made when missing); the file chosen there receives the document.
TEST_F(TSaidaRelatorioTest, SalvarPdfDaVisualizacaoPropoeAPastaEONomeDoDocumento) {
  const std::string raiz = fxtest::PastaTeste("salvar_pdf_sugerido");
  const std::string pasta = raiz + "/PDF_CTE";
  // Removing the folder makes the run cover its creation, and leaves no file of that name, so the
  // save dialog has no overwrite question to ask.
  std::filesystem::remove_all(pasta);
  TRelatorio r;
  Montar(r, "Conhecimento");
  TDocumentoPdf doc;
  doc.titulo = "DACTE";
  doc.sugerido = pasta + "/35260311222333000181570010000000011000000015-cte.pdf";
  QString pastaProposta, nomeProposto;
  bool salvou = false, pedido = false;
  // Each window handled once it is up, however long it takes to come.
  QTimer vigia;
  vigia.setInterval(25);
  // Works as a small state machine: preview up, trigger the save action; file dialog up, record
  // the proposal and accept; preview on top again, close it. salvou and pedido carry the state
  // between ticks.
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* arquivo = qobject_cast<QFileDialog*>(w); arquivo != nullptr && arquivo->isVisible()) {
      pastaProposta = arquivo->directory().absolutePath();
      // fileNameEdit is the object name Qt's own file dialog gives its name field; a native dialog
      // would leave nomeProposto empty.
      if (auto* nome = arquivo->findChild<QLineEdit*>("fileNameEdit")) nomeProposto = nome->text();
      // accept is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(arquivo, "accept");
      salvou = true;
    } else if (auto* previa = qobject_cast<QPrintPreviewDialog*>(w); previa != nullptr && previa->isVisible()) {
      if (salvou) {
        previa->reject();
        return;
      }
      if (pedido) return;
      for (auto* barra : previa->findChildren<QToolBar*>())
        for (auto* acao : barra->actions())
          if (acao->objectName() == "acaoSalvarPdf") {
            pedido = true;
            // Posted rather than called, so this handler returns first. Qt does not deliver a
            // timer's timeout again while the previous one is still being handled, so a modal file
            // dialog opened from here would stop the watch that has to accept it.
            QTimer::singleShot(0, acao, &QAction::trigger);
            return;
          }
    }
  });
  vigia.start();
  TSaidaRelatorio::Visualizar(r, "DACT-e", doc);
  vigia.stop();
  EXPECT_EQ(pastaProposta.toStdString(), pasta);
  EXPECT_EQ(nomeProposto.toStdString(), "35260311222333000181570010000000011000000015-cte.pdf");
  ASSERT_TRUE(salvou);
  EXPECT_NE(fxtest::PdfTexto(doc.sugerido).find("Conhecimento"), std::string::npos);
}

// "Salvar PDF" without a mouse, in every preview (DACTE, events, boleto,
// reports): Ctrl+S, or Tab through the preview's tool buttons to it and Space.
TEST_F(TSaidaRelatorioTest, SalvarPdfPeloTeclado) {
  struct Caso {
    const char* oque;
    bool porTab;
  };
  for (const Caso& c : {Caso{"Ctrl+S", false}, Caso{"Tab, Space", true}}) {
    SCOPED_TRACE(c.oque);
    const std::string pasta = fxtest::PastaTeste(std::string("salvar_pdf_teclado_") + (c.porTab ? "tab" : "ctrl_s"));
    std::filesystem::remove_all(pasta);
    TRelatorio r;
    Montar(r, "Pelo Teclado");
    TDocumentoPdf doc;
    doc.sugerido = pasta + "/documento-cte.pdf";
    bool pedido = false, salvou = false;
    int tabs = -1;
    QTimer vigia;
    vigia.setInterval(25);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* arquivo = qobject_cast<QFileDialog*>(w); arquivo != nullptr && arquivo->isVisible()) {
        QMetaObject::invokeMethod(arquivo, "accept");
        salvou = true;
        return;
      }
      auto* previa = qobject_cast<QPrintPreviewDialog*>(w);
      if (previa == nullptr || !previa->isVisible()) return;
      if (salvou || pedido) {
        if (salvou) previa->reject();
        return;
      }
      pedido = true;
      // previa is the timer's context object, so Qt drops the call if the dialog is destroyed
      // first. Posting also keeps the watch timer free to fire while the save dialog is open.
      QTimer::singleShot(0, previa, [&, previa] {
        // As wide as the laptop's screen, where the preview opens maximized
        // (this test's screen is narrower): the toolbar holds every button.
        previa->setWindowState(Qt::WindowNoState);
        previa->resize(1366, 700);
        // Lets the new size reach the toolbar's layout before the focus moves, since buttons that
        // do not fit are hidden and Tab skips them.
        QApplication::processEvents();
        QApplication::setActiveWindow(previa);
        if (!c.porTab) {
          QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : previa, Qt::Key_S,
                          Qt::ControlModifier);
          return;
        }
        // Bounded because focus moves in a ring: if the button is not in it, sixty presses end the
        // search instead of looping for ever.
        for (int i = 0; i < 60; ++i) {
          auto* botao = qobject_cast<QToolButton*>(QApplication::focusWidget());
          if (botao != nullptr && botao->defaultAction() != nullptr &&
              botao->defaultAction()->objectName() == "acaoSalvarPdf") {
            // The number of Tab presses made; 0 is a hit on the widget focused at the start, which
            // is why -1 stands for not found.
            tabs = i;
            QTest::keyClick(botao, Qt::Key_Space);
            return;
          }
          QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : previa, Qt::Key_Tab);
        }
        previa->reject();  // never reached: the test fails below
      });
    });
    vigia.start();
    TSaidaRelatorio::Visualizar(r, "Prévia", doc);
    vigia.stop();
    EXPECT_TRUE(salvou) << "the save dialog never opened";
    if (c.porTab) {
      EXPECT_GE(tabs, 0) << "Tab never reached \"Salvar PDF\"";
    }
    EXPECT_NE(fxtest::PdfTexto(doc.sugerido).find("Pelo Teclado"), std::string::npos);
  }
}

namespace {

// The element painted alone on a white 96-dpi picture of 300 x 100 layout units.
QImage Pintado(const TElemento& e) {
  QImage img(300, 100, QImage::Format_RGB32);
  img.setDotsPerMeterX(3780);  // 96 dpi: one pixel a layout unit
  img.setDotsPerMeterY(3780);
  img.fill(Qt::white);
  QPainter p(&img);
  TPaginaPreparada pagina;
  platform::report::TPintorRelatorio::PintarElemento(p, e, pagina);
  return img;
}

// Columns and rows holding dark pixels.
std::pair<int, int> UltimaColunaELinhaEscura(const QImage& img) {
  int x = -1, y = -1;
  for (int j = 0; j < img.height(); ++j)
    for (int i = 0; i < img.width(); ++i)
      if (qGray(img.pixel(i, j)) < 160) {
        x = std::max(x, i);
        y = std::max(y, j);
      }
  return {x, y};
}

}  // namespace

// The field covers columns 10 to 69 and the text is one word far wider than that, with no space to
// wrap at. It has to be clipped on both sides, whether it is a plain label, a centred one or a
// memo.
TEST_F(TSaidaRelatorioTest, TextoMaiorQueOCampoECortadoNosLados) {
  const std::string longo = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  struct {
    const char* nome;
    TElemento e;
  } casos[] = {
      {"rotulo", TElemento::Rotulo("r", QRectF(10, 10, 60, 12), longo, TFonte::Arial(8))},
      {"rotulo centrado", TElemento::Rotulo("c", QRectF(10, 10, 60, 12), longo, TFonte::Arial(8), TAlinhamento::Centro)},
      {"memo de palavra única", TElemento::Memo("m", QRectF(10, 10, 60, 12), longo, TFonte::Arial(8))},
  };
  for (const auto& c : casos) {
    const QImage img = Pintado(c.e);
    const auto [x, y] = UltimaColunaELinhaEscura(img);
    EXPECT_GE(x, 40) << c.nome;  // something is drawn
    EXPECT_LE(x, 70) << c.nome;  // nothing past the field's right side
    int primeira = img.width();
    for (int j = 0; j < img.height(); ++j)
      for (int i = 0; i < img.width(); ++i)
        if (qGray(img.pixel(i, j)) < 160) primeira = std::min(primeira, i);
    EXPECT_GE(primeira, 10) << c.nome;  // nor before its left side
  }
}

TEST_F(TSaidaRelatorioTest, EntrelinhaFixaSemQuebra) {
  TElemento e = TElemento::Memo("lista", QRectF(10, 0, 280, 10), "LINHA UM COM TEXTO BEM LONGO QUE NAO QUEBRA\nDOIS\nTRES",
                                TFonte::Courier(6), true);
  e.entrelinha = 20;
  // Three lines at the fixed pitch of 20 give 60, though the area is 10 high: the needed height
  // follows the text, not the field.
  EXPECT_DOUBLE_EQ(e.AlturaNecessaria(), 60);
  e.texto.clear();
  EXPECT_DOUBLE_EQ(e.AlturaNecessaria(), 0);
  e.texto = "X\nX\nX";
  // One X per line fits a 20-unit width. The area is still 10 high, so the dark rows expected down
  // to 60 also show that painting goes on below the field's height.
  e.area.setWidth(20);
  const QImage img = Pintado(e);
  // Three lines, each in its own 20-unit pitch: dark rows in each third, none between.
  auto escuraNaFaixa = [&](int de, int ate) {
    for (int j = de; j < ate; ++j)
      for (int i = 0; i < img.width(); ++i)
        if (qGray(img.pixel(i, j)) < 160) return true;
    return false;
  };
  EXPECT_TRUE(escuraNaFaixa(0, 20));
  EXPECT_TRUE(escuraNaFaixa(20, 40));
  EXPECT_TRUE(escuraNaFaixa(40, 60));
  EXPECT_FALSE(escuraNaFaixa(60, 100));
}
