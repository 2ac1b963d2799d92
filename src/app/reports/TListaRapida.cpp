/*
 * Turns the visible columns of a grid into a printable list on the shared template. Montar sizes
 * the bands for the grid's font, adds a heading and an empty cell per printable column, and
 * remembers which dataset field feeds each cell. The texts are filled in only at print time, by
 * the data band's callback, so the dataset must outlive the report.
 */
#include "app/reports/TListaRapida.h"

#include <QFontInfo>

#include "app/reports/TFormatoRelatorio.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/ValueText.h"

namespace app::reports {

namespace rp = platform::report;
namespace ds = platform::dataset;

std::unique_ptr<rp::TRelatorio> TListaRapida::Montar(const std::vector<kit::TColunaGrid>& colunas, ds::DataSet& dados,
                                                     const QFont& fonte, TCabecalhoRelatorio cab,
                                                     const std::string& textoPesquisa, const std::string& textoFiltro,
                                                     bool paisagem) {
  // Has to come before Criar, which copies the title into the report and its title box.
  cab.titulo = "Relatório de " + cab.titulo;
  auto r = TModeloRelatorio::Criar(paisagem, cab);
  // Qt returns -1 here for a font sized in pixels; such a font prints at 9 points, with rows about
  // 15.31 units high.
  const double tamanho = fonte.pointSizeF() > 0 ? fonte.pointSizeF() : 9.0;
  const double h = TModeloRelatorio::AlturaLinha(tamanho);
  TModeloRelatorio::AjustarAlturas(*r, h, false);
  TModeloRelatorio::CaixasDeFundo(*r, paisagem);
  rp::TFonte f;
  f.familia = QFontInfo(fonte).family().toStdString();
  f.tamanho = tamanho;
  auto& cabecalho = r->Banda("PageHeader1");
  auto& banda = r->Banda("MasterData1");
  struct Coluna {
    int campo;
    bool moeda;
    std::string nome;
  };
  std::vector<Coluna> impressas;
  int x = 2;
  for (const auto& c : colunas) {
    if (!c.visivel) continue;
    const int campo = dados.FindField(c.campo.toStdString());
    // A column whose field the dataset lacks is dropped and takes up no width.
    if (campo < 0) continue;
    // Counts printed columns, not grid columns, so skipped ones leave no gap in the element names.
    const std::string n = std::to_string(impressas.size());
    // A width of 100 at x = 2 gives text from 4 to 100, and the next column starts at 104. The
    // clamp keeps a column narrower than 4 from getting a negative width.
    auto titulo = rp::TElemento::Rotulo("Cabecalho" + n, QRectF(x + 2, 0, std::max(0, c.largura - 4), cabecalho.altura),
                                        c.titulo.toStdString(), f);
    titulo.vertical = rp::TAlinhamentoVertical::Meio;
    cabecalho.Adicionar(titulo);
    auto celula = rp::TElemento::Rotulo("Celula" + n, QRectF(x + 2, 0, std::max(0, c.largura - 4), h), "", f);
    celula.vertical = rp::TAlinhamentoVertical::Meio;
    banda.Adicionar(celula);
    const auto& campoDados = dados.Fields(campo);
    impressas.push_back({campo, campoDados.currency() && campoDados.ClassName() == "TFloatField", "Celula" + n});
    x += c.largura + 2;
  }
  r->linhas = [&dados] { return dados.RecordCount(); };
  // impressas is copied because the local vector is gone when the callback runs; dados is held by
  // reference.
  banda.antesImprimir = [impressas, &dados](rp::TBanda& b, const rp::TContextoBanda& ctx) {
    b.Elemento("MemoZebra").visivel = ctx.linha % 2 == 0;
    for (const auto& c : impressas) {
      const auto& v = dados.ValueAt(ctx.linha + 1, c.campo);
      std::string texto;
      if (!v.IsNull()) {
        const auto n = c.moeda ? ds::ValueText::Number(v) : std::nullopt;
        texto = n ? *TFormatoRelatorio::Formatar(*n, "R$ 2 Casas Decimais") : dados.Fields(c.campo).TextOf(v, true);
      }
      b.Elemento(c.nome).texto = texto;
    }
    return true;
  };
  auto& rodape = r->Banda("Footer1");
  if (!textoPesquisa.empty() || !textoFiltro.empty()) {
    auto moldura = rp::TElemento::Rotulo("MoldeFiltro", QRectF(0, 0, TModeloRelatorio::LarguraBanda(paisagem), 19), "", f);
    moldura.molduras = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge;
    rodape.Adicionar(moldura);
    auto linha = rp::TElemento::Rotulo("MemoFiltro", QRectF(2, 0, TModeloRelatorio::LarguraBanda(paisagem) - 4, 19),
                                       "Filtro Aplicado: " + textoPesquisa + " " + textoFiltro, f);
    linha.vertical = rp::TAlinhamentoVertical::Meio;
    rodape.Adicionar(linha);
  }
  return r;
}

}  // namespace app::reports
