#include <gtest/gtest.h>

#include "FerramentasPdf.h"
#include "platform/report/ERelatorioException.h"
#include "platform/report/TCodigoBarras.h"
#include "platform/report/TPintorRelatorio.h"
#include <QImage>
#include <QPainter>
#include "platform/report/TRelatorio.h"

using namespace platform::report;

namespace {

class TRelatorioTest : public ::testing::Test {
 protected:
  void SetUp() override { fxtest::AppQt(); }

  // A4 without margins: 1122.52 units of height.
  static void SemMargens(TRelatorio& r) { r.margensMm = QMarginsF(0, 0, 0, 0); }
};

std::vector<std::string> Nomes(const TPaginaPreparada& p) {
  std::vector<std::string> r;
  for (const auto& b : p.bandas) r.push_back(b.nome);
  return r;
}

}  // namespace

TEST_F(TRelatorioTest, DetalhesQuebramPaginaEntreCabecalhoERodape) {
  struct Caso {
    int linhas;
    std::vector<int> porPagina;
  } casos[] = {
      {0, {0}},
      {1, {1}},
      {9, {9}},         // (1122.5 - 100 - 50) / 100 = 9 rows a page
      {10, {9, 1}},
      {20, {9, 9, 2}},
  };
  for (const auto& c : casos) {
    TRelatorio r;
    SemMargens(r);
    r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 100);
    r.AdicionarBanda("det", TTipoBanda::Detalhe, 100);
    r.AdicionarBanda("rod", TTipoBanda::RodapePagina, 50);
    r.linhas = [&] { return c.linhas; };
    const auto paginas = r.Preparar();
    ASSERT_EQ(paginas.size(), c.porPagina.size()) << c.linhas;
    for (std::size_t i = 0; i < paginas.size(); ++i) {
      const auto& p = paginas[i];
      EXPECT_EQ(p.numero, static_cast<int>(i + 1));
      EXPECT_EQ(p.total, static_cast<int>(paginas.size()));
      ASSERT_EQ(p.bandas.size(), static_cast<std::size_t>(c.porPagina[i] + 2)) << c.linhas << " page " << i;
      EXPECT_EQ(p.bandas.front().nome, "cab");
      EXPECT_DOUBLE_EQ(p.bandas.front().topo, 0);
      // The page footer sits at the bottom of the frame.
      EXPECT_EQ(p.bandas.back().nome, "rod");
      EXPECT_NEAR(p.bandas.back().topo, MmParaUnidades(297) - 50, 1e-6);
    }
  }
}

TEST_F(TRelatorioTest, GanchoDesligaOuRedimensionaPorPagina) {
  TRelatorio r;
  SemMargens(r);
  auto& so1 = r.AdicionarBanda("so1", TTipoBanda::CabecalhoPagina, 30);
  so1.antesImprimir = [](TBanda&, const TContextoBanda& ctx) { return ctx.pagina == 1; };
  auto& altura = r.AdicionarBanda("altura", TTipoBanda::CabecalhoPagina, 30);
  altura.antesImprimir = [](TBanda& b, const TContextoBanda& ctx) {
    b.altura = ctx.pagina == 1 ? 70 : 0;  // height 0 leaves it out
    return true;
  };
  r.AdicionarBanda("sempre", TTipoBanda::CabecalhoPagina, 10);
  auto& desabilitada = r.AdicionarBanda("off", TTipoBanda::CabecalhoPagina, 10);
  desabilitada.habilitada = false;
  r.maisPaginas = [](int pagina) { return pagina < 2; };
  const auto paginas = r.Preparar();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(Nomes(paginas[0]), (std::vector<std::string>{"so1", "altura", "sempre"}));
  EXPECT_DOUBLE_EQ(paginas[0].bandas[2].topo, 100);
  EXPECT_EQ(Nomes(paginas[1]), (std::vector<std::string>{"sempre"}));
  EXPECT_DOUBLE_EQ(paginas[1].bandas[0].topo, 0);
}

TEST_F(TRelatorioTest, CabecalhosQueNaoCabemSeguemNaProximaPagina) {
  struct Caso {
    std::vector<double> alturas;  // after a 100-unit header printed on every page
    std::vector<std::vector<std::string>> paginas;
  } casos[] = {
      {{400, 400}, {{"cab", "b0", "b1"}}},
      {{400, 400, 400}, {{"cab", "b0", "b1"}, {"cab", "b2"}}},
      // Bands after the one that did not fit move with it, even when they would fit.
      {{400, 700, 100}, {{"cab", "b0"}, {"cab", "b1", "b2"}}},
      // Taller than a page: placed after the next page's header all the same.
      {{400, 2000, 50}, {{"cab", "b0"}, {"cab", "b1"}, {"cab", "b2"}}},
  };
  for (const auto& c : casos) {
    TRelatorio r;
    SemMargens(r);
    r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 100);
    for (std::size_t i = 0; i < c.alturas.size(); ++i) {
      auto& b = r.AdicionarBanda("b" + std::to_string(i), TTipoBanda::CabecalhoPagina, c.alturas[i]);
      b.antesImprimir = [](TBanda&, const TContextoBanda& ctx) { return ctx.pagina == 1; };
    }
    const auto paginas = r.Preparar();
    ASSERT_EQ(paginas.size(), c.paginas.size()) << c.alturas.size();
    for (std::size_t i = 0; i < paginas.size(); ++i) {
      EXPECT_EQ(Nomes(paginas[i]), c.paginas[i]);
      EXPECT_EQ(paginas[i].total, static_cast<int>(paginas.size()));
    }
  }
}

TEST_F(TRelatorioTest, GanchoSabeQueAPaginaTrazBandasDaAnterior) {
  TRelatorio r;
  SemMargens(r);
  std::vector<std::pair<int, bool>> vistos;
  auto& cab = r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 100);
  cab.antesImprimir = [&](TBanda&, const TContextoBanda& ctx) {
    vistos.emplace_back(ctx.pagina, ctx.transporte);
    return true;
  };
  for (int i = 0; i < 3; ++i)
    r.AdicionarBanda("b" + std::to_string(i), TTipoBanda::CabecalhoPagina, 400).antesImprimir =
        [](TBanda&, const TContextoBanda& ctx) { return ctx.pagina == 1; };
  r.maisPaginas = [](int pagina) { return pagina < 3; };
  ASSERT_EQ(r.Preparar().size(), 3u);
  // Page 2 carries b2 over; page 3, asked for by the report, carries nothing.
  EXPECT_EQ(vistos, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}}));
}

TEST_F(TRelatorioTest, BandaQueCresceTomaAAlturaDoMemo) {
  TRelatorio r;
  SemMargens(r);
  auto& b = r.AdicionarBanda("obs", TTipoBanda::CabecalhoPagina, 20);
  std::string texto;
  for (int i = 0; i < 12; ++i) texto += "linha " + std::to_string(i) + "\n";
  b.Adicionar(TElemento::Memo("m", QRectF(0, 5, 300, 10), texto, TFonte::Arial(8), true));
  // Without the grows flag the band keeps its height.
  auto& fixa = r.AdicionarBanda("fixa", TTipoBanda::CabecalhoPagina, 20);
  fixa.Adicionar(TElemento::Memo("m", QRectF(0, 5, 300, 10), texto, TFonte::Arial(8), true));
  b.cresce = true;
  const auto paginas = r.Preparar();
  const auto& obs = paginas[0].bandas[0];
  EXPECT_GT(obs.altura, 12 * 8 * 96.0 / 72);  // twelve lines of 8 points
  EXPECT_NEAR(obs.elementos[0].area.height() + 5 + 2, obs.altura, 1e-6);
  EXPECT_DOUBLE_EQ(paginas[0].bandas[1].altura, 20);
  EXPECT_DOUBLE_EQ(paginas[0].bandas[1].topo, obs.altura);
}

TEST_F(TRelatorioTest, CadeiaNumeraCadaRelatorioDesde1) {
  TRelatorio a, b, c;
  for (TRelatorio* r : {&a, &b, &c}) r->AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 50);
  a.maisPaginas = [](int p) { return p < 2; };
  c.maisPaginas = [](int p) { return p < 3; };
  a.Encadear(b);
  a.Encadear(c);
  EXPECT_THROW(a.Encadear(b), ERelatorioException);
  const auto paginas = a.PrepararCadeia();
  std::vector<std::pair<int, int>> numeros;
  for (const auto& p : paginas) numeros.emplace_back(p.numero, p.total);
  EXPECT_EQ(numeros, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 1}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(TRelatorioTest, RelatorioQueNaoTerminaERecusado) {
  TRelatorio r;
  r.titulo = "sem fim";
  r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 50);
  r.maisPaginas = [](int) { return true; };
  try {
    (void)r.Preparar();
    FAIL() << "no error";
  } catch (const ERelatorioException& e) {
    EXPECT_NE(std::string(e.what()).find("sem fim"), std::string::npos);
  }
}

TEST_F(TRelatorioTest, BandaOuElementoInexistenteDizQual) {
  TRelatorio r;
  r.titulo = "R";
  auto& b = r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 50);
  EXPECT_THROW(r.Banda("outra"), ERelatorioException);
  try {
    b.Elemento("x");
    FAIL();
  } catch (const ERelatorioException& e) {
    EXPECT_STREQ(e.what(), "Banda cab: elemento x não existe");
  }
}

TEST_F(TRelatorioTest, MoverBanda) {
  TRelatorio r;
  for (const char* n : {"a", "b", "c"}) r.AdicionarBanda(n, TTipoBanda::CabecalhoPagina, 10);
  r.MoverBanda("a", "c");
  r.MoverBanda("c", "");
  std::vector<std::string> nomes;
  for (const auto& b : r.Bandas()) nomes.push_back(b->nome);
  EXPECT_EQ(nomes, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(TRelatorioTest, TextoPintaSoAsMoldurasPedidasESeuFundo) {
  // A 96 dpi picture: one pixel a unit. Each memo frames some sides of a 40 x 20 box.
  struct Caso {
    Qt::Edges molduras;
    bool topo, base, esquerda, direita;
  } casos[] = {
      {Qt::TopEdge, true, false, false, false},
      {Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge, true, true, true, true},
      {Qt::LeftEdge | Qt::BottomEdge, false, true, true, false},
      {{}, false, false, false, false},
  };
  for (const auto& c : casos) {
    TPaginaPreparada pagina;
    pagina.margensMm = QMarginsF(0, 0, 0, 0);
    TBandaColocada banda;
    auto e = TElemento::Memo("m", QRectF(20, 20, 40, 20), "", TFonte::Arial(8));
    e.molduras = c.molduras;
    e.preenchimento = QColor(200, 200, 200);
    banda.elementos.push_back(e);
    pagina.bandas.push_back(banda);
    QImage img(100, 60, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      TPintorRelatorio::PintarPagina(p, pagina);
    }
    const auto escuro = [&](int x, int y) { return img.pixelColor(x, y).red() < 150; };
    EXPECT_EQ(escuro(40, 20), c.topo);
    EXPECT_EQ(escuro(40, 40), c.base);
    EXPECT_EQ(escuro(20, 30), c.esquerda);
    EXPECT_EQ(escuro(60, 30), c.direita);
    EXPECT_EQ(img.pixelColor(40, 30).red(), 200) << "fill behind the text";
    EXPECT_EQ(img.pixelColor(80, 30).red(), 255);
  }
}

// Bands that can drop their empty room do so, from the bottom of the page up and only
// as many as the page needs, when that spares a sheet; when even all of them together
// cannot make the page hold its bands, every band keeps its design and the last move on.
TEST_F(TRelatorioTest, BandasCedemEspacoVazioAntesDeUmaNovaPagina) {
  // A4 without margins holds 1122.5 units: a 100-unit header and three bands of 300
  // (900 in all, 1000 with the header) fit; a fourth band of 'ultima' decides.
  struct Caso {
    const char* nome;
    double ultima;
    std::vector<std::string> paginas1;
    std::vector<double> alturas;  // of b0, b1, b2 on page 1
  } casos[] = {
      {"cabe", 100, {"cab", "b0", "b1", "b2", "b3"}, {300, 300, 300}},
      // 50 over: the lowest band that can give 200 gives it, the other keeps its design.
      {"uma_cede", 170, {"cab", "b0", "b1", "b2", "b3"}, {300, 300, 100}},
      // 250 over: both give their room.
      {"duas_cedem", 370, {"cab", "b0", "b1", "b2", "b3"}, {100, 300, 100}},
      // 500 over, 400 to give: nothing shrinks and the last band goes on.
      {"nao_basta", 620, {"cab", "b0", "b1", "b2"}, {300, 300, 300}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRelatorio r;
    SemMargens(r);
    r.AdicionarBanda("cab", TTipoBanda::CabecalhoPagina, 100);
    for (int i = 0; i < 3; ++i) {
      auto& b = r.AdicionarBanda("b" + std::to_string(i), TTipoBanda::CabecalhoPagina, 300);
      b.Adicionar(TElemento::Retangulo("quadro", QRectF(0, 0, 600, 300)));
      b.antesImprimir = [](TBanda&, const TContextoBanda& ctx) { return ctx.pagina == 1; };
      // b1 has no empty room to give.
      if (i != 1)
        b.compactar = [](TBanda& banda) {
          banda.altura = 100;
          banda.Elemento("quadro").area.setHeight(100);
        };
    }
    r.AdicionarBanda("b3", TTipoBanda::CabecalhoPagina, c.ultima).antesImprimir =
        [](TBanda&, const TContextoBanda& ctx) { return ctx.pagina == 1; };
    const auto paginas = r.Preparar();
    EXPECT_EQ(paginas.size(), c.paginas1.size() == 5 ? 1u : 2u);
    EXPECT_EQ(Nomes(paginas[0]), c.paginas1);
    double topo = 100;
    for (int i = 0; i < 3; ++i) {
      const auto& b = paginas[0].bandas[static_cast<std::size_t>(i) + 1];
      EXPECT_DOUBLE_EQ(b.altura, c.alturas[static_cast<std::size_t>(i)]) << b.nome;
      EXPECT_DOUBLE_EQ(b.topo, topo) << b.nome;
      // The painted copy is the compact layout: its frame follows the band.
      EXPECT_DOUBLE_EQ(b.elementos.front().area.height(), b.altura) << b.nome;
      topo += b.altura;
    }
    // The bands themselves keep their design for the next preparation.
    EXPECT_DOUBLE_EQ(r.Banda("b2").altura, 300);
  }
}

// A QR code with a clear zone keeps that much white between its modules and the edge of
// its area, where frame lines run, shrinking its modules to do so.
TEST_F(TRelatorioTest, QRCodeGuardaZonaClaraDentroDaArea) {
  struct Caso {
    double zona;
    double minima;  // white from the area's edge to the first module, in units
  } casos[] = {{0, 1}, {8, 8}, {20, 20}};
  for (const auto& c : casos) {
    TPaginaPreparada pagina;
    pagina.margensMm = QMarginsF(0, 0, 0, 0);
    TBandaColocada banda;
    auto qr = TElemento::QRCode("qr", QRectF(10, 10, 100, 100), "https://exemplo.invalid/qr?chCTe=1&tpAmb=2");
    qr.zonaClara = c.zona;
    banda.elementos.push_back(qr);
    pagina.bandas.push_back(banda);
    // Four pixels a unit.
    QImage img(480, 480, QImage::Format_RGB32);
    img.setDotsPerMeterX(4 * 3780);
    img.setDotsPerMeterY(4 * 3780);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      TPintorRelatorio::PintarPagina(p, pagina);
    }
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 128) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << c.zona;
    const double k = img.logicalDpiX() / 96.0;
    for (double folga : {x0 / k - 10, y0 / k - 10, 110 - (x1 + 1) / k, 110 - (y1 + 1) / k})
      EXPECT_GE(folga, c.minima - 0.3) << c.zona;
    // No wider than the clear zone asks: the symbol still takes the room left.
    EXPECT_GE((x1 + 1 - x0) / k, 100 - 2 * std::max(c.zona, 100.0 / 25) - 4) << c.zona;
  }
}

TEST(TCodigoBarras, SimbolosEmModulos) {
  // 44 digits go in set C: start, 22 pairs, check and stop of 11 modules, stop bar of 2.
  const auto chave = TCodigoBarras::Code128("35261211222333000181570010000012341123456780");
  EXPECT_EQ(chave.modulosLargura, 277);
  double escuro = 0;
  for (const auto& b : chave.barras) {
    EXPECT_GE(b.left(), 0);
    EXPECT_LE(b.right(), 277 + 1e-9);
    escuro += b.width();
  }
  EXPECT_GT(escuro, 100);
  const auto qr = TCodigoBarras::QRCode("https://exemplo.invalid/qr?chCTe=1&tpAmb=2");
  EXPECT_EQ(qr.modulosLargura, qr.modulosAltura);
  EXPECT_GE(qr.modulosLargura, 21);
  for (const auto& b : qr.barras) {
    EXPECT_GE(b.top(), 0);
    EXPECT_LE(b.bottom(), qr.modulosAltura + 1e-9);
  }
}

TEST(TCodigoBarras, DadosRecusados) {
  EXPECT_THROW(TCodigoBarras::Code128(""), ERelatorioException);
  EXPECT_THROW(TCodigoBarras::QRCode(std::string(TCodigoBarras::MaximoBytes + 1, 'a')), ERelatorioException);
  // More than a QR code can hold.
  EXPECT_THROW(TCodigoBarras::QRCode(std::string(4000, 'a')), ERelatorioException);
}
