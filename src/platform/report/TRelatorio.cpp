#include "platform/report/TRelatorio.h"

#include <algorithm>

#include "platform/report/ERelatorioException.h"

namespace platform::report {

TBanda& TRelatorio::AdicionarBanda(std::string nome, TTipoBanda tipo, double altura) {
  bandas_.push_back(std::make_unique<TBanda>(std::move(nome), tipo, altura));
  return *bandas_.back();
}

TBanda& TRelatorio::Banda(std::string_view nome) {
  for (auto& b : bandas_)
    if (b->nome == nome) return *b;
  throw ERelatorioException("Relatório " + titulo + ": banda " + std::string(nome) + " não existe");
}

void TRelatorio::MoverBanda(std::string_view nome, std::string_view depoisDe) {
  auto it = std::find_if(bandas_.begin(), bandas_.end(), [&](const auto& b) { return b->nome == nome; });
  if (it == bandas_.end()) throw ERelatorioException("Relatório " + titulo + ": banda " + std::string(nome) + " não existe");
  auto banda = std::move(*it);
  bandas_.erase(it);
  auto pos = bandas_.begin();
  if (!depoisDe.empty()) {
    pos = std::find_if(bandas_.begin(), bandas_.end(), [&](const auto& b) { return b->nome == depoisDe; });
    if (pos == bandas_.end()) {
      bandas_.push_back(std::move(banda));
      throw ERelatorioException("Relatório " + titulo + ": banda " + std::string(depoisDe) + " não existe");
    }
    ++pos;
  }
  bandas_.insert(pos, std::move(banda));
}

void TRelatorio::Encadear(TRelatorio& seguinte) {
  TRelatorio* ultimo = this;
  while (ultimo->proximo_) {
    if (ultimo == &seguinte) throw ERelatorioException("Relatório já está na cadeia");
    ultimo = ultimo->proximo_;
  }
  if (ultimo == &seguinte) throw ERelatorioException("Relatório já está na cadeia");
  ultimo->proximo_ = &seguinte;
}

double TRelatorio::AlturaUtil() const {
  const QSizeF mm = tamanho.size(QPageSize::Millimeter);
  const double altura = orientacao == QPageLayout::Portrait ? mm.height() : mm.width();
  return MmParaUnidades(altura - margensMm.top() - margensMm.bottom());
}

double TRelatorio::LarguraUtil() const {
  const QSizeF mm = tamanho.size(QPageSize::Millimeter);
  const double largura = orientacao == QPageLayout::Portrait ? mm.width() : mm.height();
  return MmParaUnidades(largura - margensMm.left() - margensMm.right());
}

namespace {

// The band as it stands, measured, into the copy that is painted.
void Medir(const TBanda& banda, TBandaColocada& saida) {
  saida.nome = banda.nome;
  saida.altura = banda.AlturaEfetiva();
  saida.elementos = banda.elementos;
  // Growing memos take the height of their text in the copy that is painted.
  if (banda.cresce)
    for (auto& e : saida.elementos)
      if (e.cresce && e.tipo == TTipoElemento::Memo) e.area.setHeight(std::max(e.area.height(), e.AlturaNecessaria()));
}

// Runs the band's hook and measures it; false when the band stays out of the page.
bool Avaliar(TBanda& banda, const TContextoBanda& ctx, TBandaColocada& saida) {
  if (!banda.habilitada) return false;
  if (banda.antesImprimir && !banda.antesImprimir(banda, ctx)) return false;
  if (!banda.habilitada || banda.altura <= 0) return false;
  Medir(banda, saida);
  return saida.altura > 0;
}

// A page is added only when content needs it: when the bands of a page's top do not
// fit at their design heights but do once the bands that can drop their empty room do
// so, those drop it, from the bottom of the page up and no more of them than needed.
// When even that is not enough the bands keep their design and the last ones move on.
void CompactarSeCouber(std::vector<TBandaColocada>& topo, const std::vector<TBanda*>& origens, double limite) {
  double total = 0;
  for (const auto& c : topo) total += c.altura;
  if (total <= limite) return;
  struct Opcao {
    std::size_t indice;
    TBandaColocada compacta;
    double ganho;
  };
  std::vector<Opcao> opcoes;
  double ganhos = 0;
  for (std::size_t i = topo.size(); i-- > 0;) {
    const TBanda* original = origens[i];
    if (!original || !original->compactar) continue;
    TBanda copia = *original;
    copia.compactar(copia);
    Opcao o{i, {}, 0};
    Medir(copia, o.compacta);
    o.ganho = topo[i].altura - o.compacta.altura;
    if (o.ganho <= 0 || o.compacta.altura <= 0) continue;
    ganhos += o.ganho;
    opcoes.push_back(std::move(o));
  }
  if (total - ganhos > limite) return;
  for (auto& o : opcoes) {
    if (total <= limite) break;
    topo[o.indice] = std::move(o.compacta);
    total -= o.ganho;
  }
}

}  // namespace

std::vector<TPaginaPreparada> TRelatorio::Preparar() {
  if (antesPreparar) antesPreparar(*this);
  const int totalLinhas = linhas ? std::max(0, linhas()) : 0;
  const double alturaUtil = AlturaUtil();
  std::vector<TPaginaPreparada> paginas;
  int linha = 0;
  std::vector<TBandaColocada> pendentes;
  bool tituloFeito = false;
  bool sumarioFeito = false;
  for (int numero = 1;; ++numero) {
    if (numero > MaximoPaginas)
      throw ERelatorioException("Relatório " + titulo + ": mais de " + std::to_string(MaximoPaginas) + " páginas");
    TPaginaPreparada pagina;
    pagina.tamanho = tamanho;
    pagina.orientacao = orientacao;
    pagina.margensMm = margensMm;
    pagina.numero = numero;
    TContextoBanda ctx{numero, -1, !pendentes.empty()};

    std::vector<TBandaColocada> rodapes;
    double alturaRodapes = 0;
    for (auto& b : bandas_) {
      if (b->tipo != TTipoBanda::RodapePagina) continue;
      TBandaColocada c;
      if (Avaliar(*b, ctx, c)) {
        alturaRodapes += c.altura;
        rodapes.push_back(std::move(c));
      }
    }
    const double limite = alturaUtil - alturaRodapes;
    double y = 0;
    auto colocar = [&](TBandaColocada&& c) {
      c.topo = y;
      y += c.altura;
      pagina.bandas.push_back(std::move(c));
    };
    // Bands of the page's top: those carried over from the previous page follow this
    // page's own headers. A band that does not fit moves, with every band after it, to
    // the next page instead of running off the paper; the first band after the page's
    // own headers is placed even when taller than the room left, so the run ends.
    std::vector<TBandaColocada> topo;
    std::vector<TBanda*> origens;  // the band each of topo came from; null for carried ones
    std::size_t proprios = 0;
    for (auto& b : bandas_) {
      if (b->tipo != TTipoBanda::CabecalhoPagina) continue;
      TBandaColocada c;
      if (Avaliar(*b, ctx, c)) {
        topo.push_back(std::move(c));
        origens.push_back(b.get());
      }
    }
    if (!pendentes.empty()) {
      proprios = topo.size();
      for (auto& c : pendentes) {
        topo.push_back(std::move(c));
        origens.push_back(nullptr);
      }
      pendentes.clear();
    }
    if (!tituloFeito) {
      tituloFeito = true;
      for (auto& b : bandas_) {
        if (b->tipo != TTipoBanda::Titulo) continue;
        TBandaColocada c;
        if (Avaliar(*b, ctx, c)) {
          topo.push_back(std::move(c));
          origens.push_back(b.get());
        }
      }
    }
    CompactarSeCouber(topo, origens, limite);
    for (std::size_t i = 0; i < topo.size(); ++i) {
      const bool primeiroDepoisDosProprios = proprios > 0 && i == proprios;
      if (y + topo[i].altura > limite && y > 0 && !primeiroDepoisDosProprios) {
        for (std::size_t k = i; k < topo.size(); ++k) pendentes.push_back(std::move(topo[k]));
        break;
      }
      colocar(std::move(topo[i]));
    }
    const double inicioDados = y;
    bool paginaCheia = !pendentes.empty();
    while (linha < totalLinhas && !paginaCheia) {
      std::vector<TBandaColocada> daLinha;
      double altura = 0;
      for (auto& b : bandas_) {
        if (b->tipo != TTipoBanda::Detalhe) continue;
        TBandaColocada c;
        if (Avaliar(*b, TContextoBanda{numero, linha}, c)) {
          altura += c.altura;
          daLinha.push_back(std::move(c));
        }
      }
      // A row taller than an empty page still goes on a page of its own.
      if (y + altura > limite && y > inicioDados) {
        paginaCheia = true;
        break;
      }
      for (auto& c : daLinha) colocar(std::move(c));
      ++linha;
    }
    if (!paginaCheia && !sumarioFeito) {
      std::vector<TBandaColocada> sumario;
      double altura = 0;
      for (auto& b : bandas_) {
        if (b->tipo != TTipoBanda::Sumario) continue;
        TBandaColocada c;
        if (Avaliar(*b, ctx, c)) {
          altura += c.altura;
          sumario.push_back(std::move(c));
        }
      }
      if (y + altura > limite && y > inicioDados && !sumario.empty()) {
        paginaCheia = true;
      } else {
        for (auto& c : sumario) colocar(std::move(c));
        sumarioFeito = true;
      }
    }
    double yr = alturaUtil - alturaRodapes;
    for (auto& c : rodapes) {
      c.topo = yr;
      yr += c.altura;
      pagina.bandas.push_back(std::move(c));
    }
    paginas.push_back(std::move(pagina));
    if (paginaCheia) continue;
    if (maisPaginas && maisPaginas(numero)) continue;
    break;
  }
  for (auto& p : paginas) p.total = static_cast<int>(paginas.size());
  return paginas;
}

std::vector<TPaginaPreparada> TRelatorio::PrepararCadeia() {
  std::vector<TPaginaPreparada> todas;
  for (TRelatorio* r = this; r; r = r->proximo_) {
    auto p = r->Preparar();
    for (auto& pg : p) todas.push_back(std::move(pg));
  }
  return todas;
}

}  // namespace platform::report
