/*
 * Checks how TZORoCTeDACTeRL turns the documents held by a TCTeSubstituto into PDF files, an
 * in-memory stream, printer output and a preview dialog. The fixture links the two; a test loads
 * documents through Carregar, puts folders, names or margins on dacte and then calls a print
 * method, where a null document stands for the loaded list. Results are judged from outside, by
 * the text, page count and rendered pixels of the PDF and by the file names reported back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <filesystem>

#include "FerramentasPdf.h"
#include "FixturasCTe.h"
#include "core/CTeSubstituto.h"
#include "print/TZORoCTeDACTeRL.h"
#include "cte/model/EZORoCTeException.h"

using fxtest::TCTeSubstituto;
using print::TZORoCTeDACTeRL;

namespace {

// gtest builds a new fixture for each test, so settings do not carry over. componente is declared
// before dacte and destroyed after it, which keeps the pointer given to SetZORoCTE valid while
// dacte lives.
class TZORoCTeDACTeRLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    dacte.MostraStatus = false;
    dacte.SetZORoCTE(&componente);
  }

  // The number reaches both the access key and the printed text: 33 shows as 000.000.033. The
  // reference is to the document the component holds, so it can be passed on to the print calls.
  cte::TCTe& Carregar(int numero) { return componente.Adicionar(fxtest::NovoCTe(57, numero)); }

  static std::string Ler(const std::string& arquivo) {
    QFile f(QString::fromStdString(arquivo));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
  }

  // The destructor of f closes the file on return, so the bytes are written out before a caller
  // hands the path to another tool.
  static std::string Gravar(const std::string& arquivo, const std::string& bytes) {
    QFile f(QString::fromStdString(arquivo));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return arquivo;
  }

  TCTeSubstituto componente;
  TZORoCTeDACTeRL dacte;
};

// Leftmost dark pixel of the first page at 300 dpi.
int MargemEsquerdaPx(const std::string& pdf, const std::string& prefixo) {
  const auto pngs = fxtest::PdfParaPng(pdf, prefixo);
  if (pngs.empty()) return -1;
  QImage img(QString::fromStdString(pngs[0]));
  // Columns are the outer loop, so the first dark pixel met is the leftmost one whatever its
  // height. -1 covers both a conversion without pages and a blank page.
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 128) return x;
  return -1;
}

}  // namespace

TEST_F(TZORoCTeDACTeRLTest, PdfDeCadaDocumentoCarregado) {
  const std::string pasta = fxtest::PastaTeste("dacte_pdfs");
  std::vector<std::string> chaves;
  for (int n : {11, 22, 33}) chaves.push_back(fxtest::Chave(Carregar(n)));
  dacte.SetPathPDF(pasta);
  dacte.ImprimirDACTePDF(nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string arquivo = pasta + "/" + chaves[i] + "-cte.pdf";
    EXPECT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
    EXPECT_EQ(componente.nomesPdf[i], arquivo);
  }
  EXPECT_EQ(dacte.ArquivoPDF(), pasta + "/" + chaves[2] + "-cte.pdf");
  EXPECT_NE(fxtest::PdfTexto(dacte.ArquivoPDF()).find("000.000.033"), std::string::npos);

  // One given document: only its file, ArquivoPDF names it.
  cte::TCTe& avulso = *componente.documentos[1];
  dacte.ImprimirDACTePDF(&avulso);
  EXPECT_EQ(dacte.ArquivoPDF(), pasta + "/" + chaves[1] + "-cte.pdf");
}

TEST_F(TZORoCTeDACTeRLTest, NomeDocumentoSubstituiOArquivo) {
  const std::string pasta = fxtest::PastaTeste("dacte_nome");
  Carregar(11);
  Carregar(22);
  dacte.SetPathPDF(pasta);
  dacte.SetNomeDocumento("conhecimento");
  dacte.ImprimirDACTePDF(nullptr);
  const std::string arquivo = pasta + "/conhecimento.pdf";
  EXPECT_EQ(dacte.ArquivoPDF(), arquivo);
  EXPECT_EQ(componente.nomesPdf[0], arquivo);
  EXPECT_EQ(componente.nomesPdf[1], arquivo);
  // The second write replaced the first.
  const std::string texto = fxtest::PdfTexto(arquivo);
  EXPECT_NE(texto.find("000.000.022"), std::string::npos);
  EXPECT_EQ(texto.find("000.000.011"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta), std::filesystem::directory_iterator()), 1);
}

TEST_F(TZORoCTeDACTeRLTest, PastaQueNaoPodeSerCriada) {
  // x is made as a plain file, so the folder x/y below it cannot be created.
  const std::string pasta = fxtest::PastaTeste("dacte_bloqueio");
  { QFile f(QString::fromStdString(pasta + "/x")); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
  Carregar(11);
  dacte.SetPathPDF(pasta + "/x/y");
  try {
    dacte.ImprimirDACTePDF(nullptr);
    FAIL();
  } catch (const dfe::EZORoException& e) {
    EXPECT_EQ(e.Message(), "Erro ao gerar PDF. Diretório: " + pasta + "/x/y/ não pode ser criado");
  }
}

TEST_F(TZORoCTeDACTeRLTest, FluxoGuardaOUltimoDocumento) {
  std::string fluxo;
  try {
    dacte.ImprimirDACTePDF(static_cast<std::string*>(nullptr), nullptr);
    FAIL();
  } catch (const cte::EZORoCTeException& e) {
    EXPECT_EQ(e.Message(), "AStream precisa estar definido");
  }
  Carregar(11);
  Carregar(22);
  // Old content must be replaced, not kept in front: the %PDF- check at offset 0 fails if the new
  // bytes are appended.
  fluxo = "lixo anterior";
  dacte.ImprimirDACTePDF(&fluxo, nullptr);
  ASSERT_EQ(fluxo.substr(0, 5), "%PDF-");
  const std::string arquivo = Gravar(fxtest::PastaTeste("dacte_fluxo") + "/fluxo.pdf", fluxo);
  const std::string texto = fxtest::PdfTexto(arquivo);
  EXPECT_NE(texto.find("000.000.022"), std::string::npos);
  EXPECT_EQ(texto.find("000.000.011"), std::string::npos);
  EXPECT_NE(fxtest::PdfInfo(arquivo).find("Pages:           1"), std::string::npos);
}

TEST_F(TZORoCTeDACTeRLTest, FluxoMantemAsMargensDoLeiaute) {
  auto& doc = Carregar(11);
  const std::string pasta = fxtest::PastaTeste("dacte_margens");
  dacte.MargemEsquerda = 20;
  std::string fluxo;
  dacte.ImprimirDACTePDF(&fluxo, &doc);
  // The stream keeps a 7 mm left margin although MargemEsquerda is 20: 7 / 25.4 * 300 is about 83
  // px, while the file written below starts at about 236 px. The tolerance of 3 px is a quarter of
  // a millimetre.
  const int noFluxo = MargemEsquerdaPx(Gravar(pasta + "/fluxo.pdf", fluxo), pasta + "/fluxo");
  EXPECT_NEAR(noFluxo, 7 / 25.4 * 300, 3);
  dacte.SetPathPDF(pasta);
  dacte.ImprimirDACTePDF(&doc);
  EXPECT_NEAR(MargemEsquerdaPx(dacte.ArquivoPDF(), pasta + "/arquivo"), 20 / 25.4 * 300, 3);
}

TEST_F(TZORoCTeDACTeRLTest, ImprimirSemDocumentosNaoFazNada) {
  dacte.MostraPreview = false;
  dacte.ArquivoImpressao = fxtest::PastaTeste("dacte_vazio") + "/nada.pdf";
  EXPECT_NO_THROW(dacte.ImprimirDACTe(nullptr));
  EXPECT_FALSE(std::filesystem::exists(dacte.ArquivoImpressao));
  // solto never gets a component, so the call must cope with a missing link as well as a null
  // document, and leave ArquivoPDF empty.
  TZORoCTeDACTeRL solto;
  EXPECT_NO_THROW(solto.ImprimirDACTePDF(nullptr));
  EXPECT_EQ(solto.ArquivoPDF(), "");
}

TEST_F(TZORoCTeDACTeRLTest, ImpressaoSemPreviewVaiParaAImpressora) {
  Carregar(11);
  Carregar(22);
  dacte.MostraPreview = false;
  dacte.ArquivoImpressao = fxtest::PastaTeste("dacte_impressora") + "/impresso.pdf";
  dacte.ImprimirDACTe(nullptr);
  EXPECT_NE(fxtest::PdfInfo(dacte.ArquivoImpressao).find("Pages:           2"), std::string::npos);
  const std::string texto = fxtest::PdfTexto(dacte.ArquivoImpressao);
  // Each document numbers its own pages.
  const auto a = texto.find("000.000.011"), b = texto.find("000.000.022");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_EQ(texto.find("1/2"), std::string::npos);
  auto primeira = texto.find("1/1");
  ASSERT_NE(primeira, std::string::npos);
  EXPECT_NE(texto.find("1/1", primeira + 1), std::string::npos);
}

TEST_F(TZORoCTeDACTeRLTest, TodosOsDocumentosDaImpressaoUsamAsMargensDoComponente) {
  Carregar(11);
  Carregar(22);
  dacte.MostraPreview = false;
  dacte.MargemEsquerda = 20;
  const std::string pasta = fxtest::PastaTeste("dacte_impressora_margens");
  dacte.ArquivoImpressao = pasta + "/impresso.pdf";
  dacte.ImprimirDACTe(nullptr);
  const auto pngs = fxtest::PdfParaPng(dacte.ArquivoImpressao, pasta + "/pagina", 100);
  ASSERT_EQ(pngs.size(), 2u);
  for (const auto& png : pngs) {
    QImage img(QString::fromStdString(png));
    // x0 doubles as the stop flag: the break leaves the inner loop, and x0 < 0 then ends the outer
    // one. At 100 dpi a 20 mm margin is about 79 px.
    int x0 = -1;
    for (int x = 0; x < img.width() && x0 < 0; ++x)
      for (int y = 0; y < img.height(); ++y)
        if (qGray(img.pixel(x, y)) < 128) {
          x0 = x;
          break;
        }
    EXPECT_NEAR(x0, 20 / 25.4 * 100, 2) << png;
  }
}

TEST_F(TZORoCTeDACTeRLTest, DoisDocumentosNaMesmaVisualizacao) {
  Carregar(11);
  Carregar(22);
  int paginas = -1;
  QString titulo;
  // Must be armed before ImprimirDACTe, which blocks in the dialog's modal loop; the timer fires
  // inside that loop, while the captured locals are still alive. paginas stays -1 if no preview
  // widget was found.
  QTimer::singleShot(400, [&] {
    auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    titulo = dlg->windowTitle();
    if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) {
      paginas = w->pageCount();
      w->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    dlg->resize(1200, 900);
    dlg->grab().save(QString(FX_TEST_TMP) + "/visualizacao_dacte.png");
    // Closes the dialog so that ImprimirDACTe returns and the checks below can run.
    dlg->reject();
  });
  dacte.ImprimirDACTe(nullptr);
  EXPECT_EQ(paginas, 2);
  EXPECT_EQ(titulo, "DACT-e ");
}
