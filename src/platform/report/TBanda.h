#pragma once
// A horizontal strip of a report page holding elements. Its kind says where it goes:
// page headers at the top of every page (in the report's order), the title once after
// them on the first page, detail bands once per data row, the summary after the last
// row, page footers at the bottom of every page (in order, the last at the bottom).
// Before it is placed the band's hook runs: it may change the band's elements and
// height for this page, or return false to leave the band out of this page. A band
// whose design keeps empty room (a frame taller than its few lines) may say how to lay
// itself out without it: a page that holds its bands only that way takes them so,
// rather than sending the last ones to another sheet.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/TElemento.h"

namespace platform::report {

enum class TTipoBanda { CabecalhoPagina, Titulo, Detalhe, Sumario, RodapePagina };

class TBanda;

// What a hook knows about the place the band is about to take.
struct TContextoBanda {
  int pagina = 1;   // page of its own report, from 1
  int linha = -1;   // data row of a detail band, from 0; -1 for the other kinds
  // The page also carries bands that did not fit the previous one; they follow this
  // page's own header bands.
  bool transporte = false;
};

class TBanda {
 public:
  using TAntesImprimir = std::function<bool(TBanda&, const TContextoBanda&)>;

  TBanda(std::string nome, TTipoBanda tipo, double altura) : nome(std::move(nome)), tipo(tipo), altura(altura) {}

  std::string nome;
  TTipoBanda tipo;
  double altura;  // layout units; 0 or less leaves the band out
  bool habilitada = true;
  // A growing band is at least as high as its growing memos need.
  bool cresce = false;
  std::vector<TElemento> elementos;
  TAntesImprimir antesImprimir;
  // Lays the band, as its hook left it for the page, out at the least height its content
  // needs (frames and lines following). Runs on a copy of the band, after the hook.
  std::function<void(TBanda&)> compactar;

  TElemento& Adicionar(TElemento e);
  // Raises ERelatorioException naming the band and the element when it has none of that name.
  TElemento& Elemento(std::string_view nome);
  [[nodiscard]] bool Contem(std::string_view nome) const;
  // Height the band takes with its current elements (growing memos measured).
  [[nodiscard]] double AlturaEfetiva() const;
};

}  // namespace platform::report
