/*
 * Builds the empty template shared by the user reports and the quick lists, and fits it to a row
 * height. The calls go in the order Criar, AjustarAlturas, CaixasDeFundo: the first creates the
 * bands and named elements, the second finds them by name and resizes them, and the third adds
 * frames measured from the heights in force at that moment. The names are a contract with the
 * builders, which look up the same bands and elements to fill them.
 */
#include "app/reports/TModeloRelatorio.h"

#include <QLocale>

namespace app::reports {

namespace rp = platform::report;

double TModeloRelatorio::AlturaLinha(double tamanhoFonte) {
  // Size 10 gets the constant itself, free of rounding; size 8 gives about 13.61 and size 12 about
  // 20.41.
  if (tamanhoFonte == 10) return AlturaPadrao;
  return tamanhoFonte * AlturaPadrao / 10.0;
}

std::unique_ptr<rp::TRelatorio> TModeloRelatorio::Criar(bool paisagem, const TCabecalhoRelatorio& c) {
  auto r = std::make_unique<rp::TRelatorio>();
  r->titulo = c.titulo;
  r->tamanho = QPageSize(QPageSize::A4);
  r->orientacao = paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
  r->margensMm = QMarginsF(5, 5, 5, 5);
  const double w = LarguraBanda(paisagem);

  // The title goes above the column headings of the first page: it is a top band that
  // shows on page 1 only, placed before the page header.
  auto& titulo = r->AdicionarBanda("ReportTitle1", rp::TTipoBanda::CabecalhoPagina, AlturaTitulo);
  titulo.antesImprimir = [](rp::TBanda&, const rp::TContextoBanda& ctx) { return ctx.pagina == 1; };
  auto caixa = rp::TElemento::Retangulo("Shape1", QRectF(0, 0, w, AlturaTitulo - 1), 1.0);
  titulo.Adicionar(caixa);
  // Indented 110 on both sides, which keeps it centred and clear of the date and time. In portrait
  // it ends at 645.906 and they begin at 651.906.
  auto memoTitulo = rp::TElemento::Rotulo("TITULO", QRectF(110, 6, w - 220, 26), c.titulo, rp::TFonte::Arial(14, true),
                                          rp::TAlinhamento::Centro);
  memoTitulo.vertical = rp::TAlinhamentoVertical::Meio;
  titulo.Adicionar(memoTitulo);
  auto empresa = rp::TElemento::Rotulo("MemoEmpresa", QRectF(110, 34, w - 220, 20), c.razaoSocial, rp::TFonte::Arial(10),
                                       rp::TAlinhamento::Centro);
  empresa.vertical = rp::TAlinhamentoVertical::Meio;
  titulo.Adicionar(empresa);
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  titulo.Adicionar(rp::TElemento::Rotulo("Date", QRectF(w - 104, 6, 100, 14),
                                         c.momento.date().toString("dd/MM/yyyy").toStdString(), rp::TFonte::Arial(7),
                                         rp::TAlinhamento::Direita));
  titulo.Adicionar(rp::TElemento::Rotulo("Time", QRectF(w - 104, 20, 100, 14),
                                         c.momento.time().toString("HH:mm:ss").toStdString(), rp::TFonte::Arial(7),
                                         rp::TAlinhamento::Direita));

  r->AdicionarBanda("PageHeader1", rp::TTipoBanda::CabecalhoPagina, AlturaPadrao);
  auto& dados = r->AdicionarBanda("MasterData1", rp::TTipoBanda::Detalhe, AlturaPadrao);
  auto zebra = rp::TElemento::Retangulo("MemoZebra", QRectF(0, 0, w, AlturaPadrao), 0);
  zebra.preenchimento = CorZebra();
  // Hidden until a data band callback turns it on for a row, so a report without such a callback
  // prints no shading.
  zebra.visivel = false;
  dados.Adicionar(zebra);
  r->AdicionarBanda("Footer1", rp::TTipoBanda::Sumario, AlturaPadrao);
  auto& rodape = r->AdicionarBanda("PageFooter1", rp::TTipoBanda::RodapePagina, AlturaPadrao);
  // The page count is not known while the template is built, so the text holds placeholders and
  // conteudo marks it as a page number.
  auto pagina = rp::TElemento::Rotulo("Page", QRectF(w - 204, 0, 200, AlturaPadrao), "%1 de %2", rp::TFonte::Arial(8),
                                      rp::TAlinhamento::Direita);
  pagina.vertical = rp::TAlinhamentoVertical::Meio;
  pagina.conteudo = rp::TConteudo::NumeroPagina;
  rodape.Adicionar(pagina);
  return r;
}

void TModeloRelatorio::AjustarAlturas(rp::TRelatorio& r, double h, bool todas) {
  r.Banda("PageHeader1").altura = h + 4;
  auto& dados = r.Banda("MasterData1");
  dados.altura = h;
  // The element has its own height and does not follow the band; left alone, the shading would no
  // longer match the row.
  dados.Elemento("MemoZebra").area.setHeight(h);
  // Without todas both footers keep the AlturaPadrao they got in Criar.
  if (!todas) return;
  r.Banda("Footer1").altura = h;
  auto& rodape = r.Banda("PageFooter1");
  rodape.altura = h;
  rodape.Elemento("Page").area.setHeight(h);
}

void TModeloRelatorio::CaixasDeFundo(rp::TRelatorio& r, bool paisagem) {
  const double w = LarguraBanda(paisagem);
  auto& cab = r.Banda("PageHeader1");
  // Takes the band's height as it is now, so a later AjustarAlturas would not resize this box.
  auto fundo = rp::TElemento::Memo("FundoCabecalho", QRectF(0, 0, w, cab.altura - 1), "", rp::TFonte::Arial(8));
  fundo.molduras = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
  cab.Adicionar(fundo);
  auto& rodape = r.Banda("Footer1");
  auto linha = rp::TElemento::Memo("FundoRodape", QRectF(0, 0, w, rodape.altura), "", rp::TFonte::Arial(8));
  // Only a top edge: it separates the last row from the totals.
  linha.molduras = Qt::TopEdge;
  rodape.Adicionar(linha);
}

}  // namespace app::reports
