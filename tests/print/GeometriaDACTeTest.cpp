// Where the DACTE's texts land on the page: long names fit their fields without running
// into the next caption, values stay off the frame lines below them, and the QR code
// keeps its clear zone inside its cell. Checked on the laid-out bands and on the page
// rendered at 300 dpi.
#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <functional>
#include <map>

#include "FerramentasDACTe.h"
#include "FixturasCTe.h"
#include "dfe/codes/ConversaoLegada.h"
#include "print/ElementosDACTe.h"

using platform::report::TElemento;
using print::TfrmDACTeRLRetrato;
using print::TZORoCTeDACTeRL;

namespace {

constexpr int kDpi = 300;

// xNome holds up to 60 characters: a name of 60, wide capitals among them.
std::string Nome60(const std::string& papel) {
  std::string n = papel + " MAMOREENSE DE MOVIMENTACAO WAGNER E WOLFF MWM LTDA";
  n.resize(60, 'M');
  return n;
}

class GeometriaDACTe : public fxtest::TesteDACTe {
 protected:
  // Page 1 at 300 dpi, from the PDF the component writes; its text in 'texto'.
  QImage Pagina1(cte::TCTe& c, const std::string& nome) {
    const std::string arquivo = Pdf(c, nome, kDpi);
    texto = fxtest::CompactarBrancos(fxtest::PdfTexto(arquivo));
    return pngs.empty() ? QImage() : QImage(QString::fromStdString(pngs[0]));
  }

  std::string texto;
};

TEST_F(GeometriaDACTe, NomesDe60CaracteresCabemSemInvadirALegendaVizinha) {
  auto c = fxtest::NovoCTe();
  c->rem.xNome = Nome60("REMETENTE");
  c->dest.xNome = Nome60("DESTINADO");
  c->exped.xNome = Nome60("EXPEDIDOR");
  c->receb.xNome = Nome60("RECEBEDOR");
  c->ide.toma4.xNome = Nome60("TOMADORES");
  auto os = fxtest::NovoCTe(67);
  os->toma.xNome = Nome60("TOMADOROS");

  struct Caso {
    cte::TCTe* doc;
    const char* banda;
    const char* campo;
    std::string nome;
    // What the name must stop before: the next caption on its line, or the block's
    // frame line (x in band units) when no caption follows it.
    const char* vizinho;
    double moldura;
  } casos[] = {
      {c.get(), "rlb_03_DadosDACTe", "rllRemetenteNome", c->rem.xNome, "", TfrmDACTeRLRetrato::LarguraBanda / 2},
      {c.get(), "rlb_03_DadosDACTe", "rllDestinatarioNome", c->dest.xNome, "", TfrmDACTeRLRetrato::LarguraBanda},
      {c.get(), "rlb_03_DadosDACTe", "rllExpedidorNome", c->exped.xNome, "", TfrmDACTeRLRetrato::LarguraBanda / 2},
      {c.get(), "rlb_03_DadosDACTe", "rllRecebedorNome", c->receb.xNome, "", TfrmDACTeRLRetrato::LarguraBanda},
      {c.get(), "rlb_03_DadosDACTe", "rllTomadorNome", c->ide.toma4.xNome, "rllLegendaTomadorMun", 0},
      {os.get(), "rlb_03_DadosDACTe_OS", "rllTomadorOSNome", os->toma.xNome, "rllLegendaTomadorOSMun", 0},
  };
  std::map<cte::TCTe*, std::pair<fxtest::DACTePreparado, QImage>> paginas;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.campo);
    ASSERT_EQ(caso.nome.size(), 60u);
    if (!paginas.count(caso.doc)) {
      auto p = fxtest::PrepararDACTe(dacte, *caso.doc);
      QImage img = Pagina1(*caso.doc, caso.doc == c.get() ? "nomes_cte" : "nomes_cte_os");
      paginas.emplace(caso.doc, std::make_pair(std::move(p), std::move(img)));
    }
    const auto& [prep, img] = paginas.at(caso.doc);
    ASSERT_FALSE(img.isNull());
    const auto* banda = prep.Banda(0, caso.banda);
    ASSERT_NE(banda, nullptr);
    const TElemento& campo = fxtest::ElementoDe(*banda, caso.campo);

    // Whole, at 5 points or more, within its field.
    EXPECT_EQ(campo.texto, caso.nome);
    EXPECT_GE(campo.fonte.tamanho, print::dacte::kFonteMinimaNome);
    EXPECT_LE(campo.fonte.LarguraTexto(QString::fromStdString(campo.texto)), campo.area.width());
    const double limite = *caso.vizinho ? fxtest::ElementoDe(*banda, caso.vizinho).area.left() : caso.moldura;
    EXPECT_LT(campo.area.right(), limite - 1) << "the field reaches what follows it";

    // On the page: nothing printed between the field's end and what follows it.
    const QRectF area = fxtest::AreaNaImagem(prep.paginas[0], *banda, campo.area, kDpi);
    const double k = kDpi / 96.0;
    const double fim = fxtest::AreaNaImagem(prep.paginas[0], *banda, QRectF(limite, 0, 0, 0), kDpi).left();
    const QRect vao(QPoint(static_cast<int>(area.right() + 0.3 * k), static_cast<int>(area.top() + k)),
                    QPoint(static_cast<int>(fim - (*caso.vizinho ? 0.3 : 0.7) * k) - 1, static_cast<int>(area.bottom() - k)));
    EXPECT_FALSE(fxtest::TemTinta(img, vao)) << "ink between the name and its neighbour";
    EXPECT_TRUE(fxtest::TemTinta(img, area.toAlignedRect())) << "the name is printed";
  }
  // The names read back whole from each PDF.
  for (const auto& [doc, _] : paginas) {
    const std::string arquivo = pasta + "/" + (doc == c.get() ? "nomes_cte" : "nomes_cte_os") + ".pdf";
    const std::string t = fxtest::CompactarBrancos(fxtest::PdfTexto(arquivo));
    for (const auto& caso : casos) {
      if (caso.doc == doc) {
        EXPECT_NE(t.find(caso.nome), std::string::npos) << caso.nome << "\n" << t;
      }
    }
  }
}

// Every tax situation's text prints whole inside its cell: on the laid-out band (its
// lines need no more than the cell, at 5 points or more) and, for the texts that wrap,
// as pdftotext reads the cell's rectangle back from the PDF. The situation of another
// state's ICMS was cut at "... DA PRESTACAO, QU".
TEST_F(GeometriaDACTe, SituacaoTributariaInteiraNaCelula) {
  for (int i = 0; i <= static_cast<int>(dfe::cstPart20); ++i) {
    const auto cst = static_cast<dfe::TCSTIcms>(i);
    const std::string descricao = dfe::DescricaoCSTIcms(cst);
    if (descricao.empty()) continue;
    SCOPED_TRACE(descricao);
    auto c = fxtest::NovoCTe();
    c->imp.ICMS.SituTrib = cst;
    const auto prep = fxtest::PrepararDACTe(dacte, *c);
    const auto* banda = prep.Banda(0, "rlb_06_ValorPrestacao");
    ASSERT_NE(banda, nullptr);
    const TElemento& celula = fxtest::ElementoDe(*banda, "shpSitTrib");
    const TElemento& texto = fxtest::ElementoDe(*banda, "rllSitTrib");
    EXPECT_EQ(texto.texto, descricao);
    EXPECT_GE(texto.fonte.tamanho, print::dacte::kFonteMinimaNome);
    EXPECT_LE(texto.AlturaNecessaria(), texto.area.height());
    EXPECT_TRUE(celula.area.contains(texto.area));
    // One line at the design size needs no reading back.
    if (texto.fonte.tamanho == print::dacte::FonteValor().tamanho &&
        texto.fonte.LarguraTexto(QString::fromStdString(descricao)) <= texto.area.width())
      continue;
    const std::string pdf = Pdf(*c, "situacao_" + std::to_string(i));
    const QRectF r = fxtest::AreaNaImagem(prep.paginas[0], *banda, celula.area, 72);
    const auto lido = fxtest::Executar(
        "pdftotext", {"-r", "72", "-x", QString::number(static_cast<int>(r.left())), "-y",
                      QString::number(static_cast<int>(r.top())), "-W", QString::number(static_cast<int>(r.width()) + 1),
                      "-H", QString::number(static_cast<int>(r.height()) + 1), QString::fromStdString(pdf), "-"});
    // pdftotext joins a line ending in " -" to the next as a hyphenated word: blanks
    // and hyphens are left out of the comparison.
    const auto sem = [](std::string t) {
      std::erase_if(t, [](unsigned char ch) { return std::isspace(ch) != 0 || ch == '-'; });
      return t;
    };
    EXPECT_EQ(sem(lido.texto), sem("SITUAÇÃO TRIBUTÁRIA " + descricao)) << lido.texto;
  }
}

// The issuer's name of 60 characters beside a logo keeps to the two lines of its block.
TEST_F(GeometriaDACTe, NomeDoEmitenteAoLadoDoLogoEmDuasLinhas) {
  QImage logo(200, 200, QImage::Format_RGB32);
  logo.fill(QColor(200, 0, 0));
  const std::string arquivoLogo = pasta + "/logo.png";
  ASSERT_TRUE(logo.save(QString::fromStdString(arquivoLogo)));
  dacte.Logo = arquivoLogo;
  auto c = fxtest::NovoCTe();
  c->emit.xNome = Nome60("EMITENTES");
  const auto prep = fxtest::PrepararDACTe(dacte, *c);
  const auto* banda = prep.Banda(0, "rlb_02_Cabecalho");
  ASSERT_NE(banda, nullptr);
  const TElemento& razao = fxtest::ElementoDe(*banda, "rllRazaoSocial");
  EXPECT_EQ(razao.texto, c->emit.xNome);
  EXPECT_GE(razao.fonte.tamanho, print::dacte::kFonteMinimaNome);
  EXPECT_LT(razao.fonte.tamanho, 9);
  EXPECT_LE(razao.AlturaNecessaria(), razao.area.height() + 2);
  const QImage img = Pagina1(*c, "emitente_com_logo");
  EXPECT_FALSE(img.isNull());
  EXPECT_NE(texto.find("MWM LTDA"), std::string::npos) << texto;
}

// The route's cells hold their values clear of the frame line below them.
TEST_F(GeometriaDACTe, ValoresNaoEncostamNaMolduraDeBaixo) {
  auto c = fxtest::NovoCTe();
  const auto prep = fxtest::PrepararDACTe(dacte, *c);
  const QImage img = Pagina1(*c, "valores_molduras");
  ASSERT_FALSE(img.isNull());
  const auto* banda = prep.Banda(0, "rlb_03_DadosDACTe");
  ASSERT_NE(banda, nullptr);
  const double k = kDpi / 96.0;
  for (const char* nome : {"CFOP", "Origem", "Destino"}) {
    SCOPED_TRACE(nome);
    const TElemento& celula = fxtest::ElementoDe(*banda, std::string("shp") + nome);
    const TElemento& valor = fxtest::ElementoDe(*banda, std::string("rll") + nome);
    ASSERT_FALSE(valor.texto.empty());
    // The line of text, descenders included, ends above the frame line (0.75 wide).
    const double linha = valor.fonte.AlturaTexto(QStringLiteral("Ág"), 1000, valor.FlagsTexto());
    EXPECT_LE(valor.area.top() + linha, celula.area.bottom() - 0.5);
    // On the page, the strip just above the frame line is white under the value's text.
    const double largura = valor.fonte.LarguraTexto(QString::fromStdString(valor.texto));
    const QRectF faixa = fxtest::AreaNaImagem(
        prep.paginas[0], *banda,
        QRectF(valor.area.left() + 1, celula.area.bottom() - 1.2, std::min(largura, valor.area.width()) - 2, 0.6), kDpi);
    EXPECT_FALSE(fxtest::TemTinta(img, faixa.toAlignedRect())) << "text on the frame line";
    // The value is on the page, above that strip.
    const QRectF texto = fxtest::AreaNaImagem(prep.paginas[0], *banda, valor.area, kDpi);
    EXPECT_TRUE(fxtest::TemTinta(img, texto.adjusted(0, 0, 0, k).toAlignedRect()));
  }
}

// The QR code keeps at least 2 mm of white from the frame lines of its cell, which is at
// least 25 x 25 mm, and reads back as the document's text.
TEST_F(GeometriaDACTe, QRCodeComZonaClaraDe2mmNaCelula) {
  auto c = fxtest::NovoCTe();
  const auto prep = fxtest::PrepararDACTe(dacte, *c);
  const QImage img = Pagina1(*c, "qrcode");
  ASSERT_FALSE(img.isNull());
  const auto* banda = prep.Banda(0, "rlb_02_Cabecalho");
  ASSERT_NE(banda, nullptr);
  const TElemento& celula = fxtest::ElementoDe(*banda, "shpQRCode");
  ASSERT_TRUE(celula.visivel);
  const double mm = platform::report::MmParaUnidades(1);
  EXPECT_GE(celula.area.width(), 25 * mm);
  EXPECT_GE(celula.area.height(), 25 * mm);

  // Dark modules inside the cell, its frame lines left out.
  const QRect dentro = fxtest::AreaNaImagem(prep.paginas[0], *banda, celula.area, kDpi).toAlignedRect().adjusted(5, 5, -5, -5);
  int x0 = dentro.right(), y0 = dentro.bottom(), x1 = dentro.left(), y1 = dentro.top();
  for (int y = dentro.top(); y <= dentro.bottom(); ++y)
    for (int x = dentro.left(); x <= dentro.right(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  ASSERT_LT(x0, x1);
  // From the frame lines (the cell's edges, half a line's width inside) to the modules.
  const QRectF borda = fxtest::AreaNaImagem(prep.paginas[0], *banda, celula.area, kDpi);
  const double linha = 0.375 * kDpi / 96.0;
  const double doisMm = 2 * kDpi / 25.4;
  for (double folga : {x0 - borda.left() - linha, y0 - borda.top() - linha, borda.right() - linha - (x1 + 1),
                       borda.bottom() - linha - (y1 + 1)})
    EXPECT_GE(folga, doisMm - 1);
  EXPECT_EQ(fxtest::LerCodigos(pngs[0], "QRCode"), std::vector<std::string>{c->infCTeSupl.qrCodCTe});
}

}  // namespace
