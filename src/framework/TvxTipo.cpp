/*
 * Cuts the unit prefix off a class name and finds properties by linear search.
 */
#include "framework/TvxTipo.h"

namespace vx {

std::string TvxTipo::NomeClasse() const {
  size_t p = NomeQualificado.rfind('.');
  return p == std::string::npos ? NomeQualificado : NomeQualificado.substr(p + 1);
}

const TPropriedade* TvxTipo::Propriedade(std::string_view nome) const {
  // The first match wins, so a class's own property hides an ancestor's namesake.
  for (const auto& p : Propriedades)
    if (p.Nome == nome) return &p;
  return nullptr;
}

}  // namespace vx
