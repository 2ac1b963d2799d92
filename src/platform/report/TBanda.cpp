/*
 * Finds a band's elements by name in a linear search and measures the band's height from them.
 */
#include "platform/report/TBanda.h"

#include <algorithm>

#include "platform/report/ERelatorioException.h"

namespace platform::report {

// The reference lasts only until the next element is added, which may move the vector.
TElemento& TBanda::Adicionar(TElemento e) {
  elementos.push_back(std::move(e));
  return elementos.back();
}

TElemento& TBanda::Elemento(std::string_view n) {
  for (auto& e : elementos)
    if (e.nome == n) return e;
  throw ERelatorioException("Banda " + nome + ": elemento " + std::string(n) + " não existe");
}

bool TBanda::Contem(std::string_view n) const {
  return std::any_of(elementos.begin(), elementos.end(), [&](const TElemento& e) { return e.nome == n; });
}

double TBanda::AlturaEfetiva() const {
  double h = altura;
  // A height of zero or less stays so; growth never brings back a band left out.
  if (!cresce || h <= 0) return h;
  for (const auto& e : elementos)
    if (e.visivel && e.cresce && e.tipo == TTipoElemento::Memo) h = std::max(h, e.area.top() + e.AlturaNecessaria() + 2.0);
  return h;
}

}  // namespace platform::report
