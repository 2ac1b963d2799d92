#pragma once
// Process-wide registry of entity types by qualified class name, for readers
// that find an element class by its name.
#include <string_view>
#include <vector>

namespace vx {

class TvxTipo;

class TRegistroTipos {
 public:
  // Registers (or replaces) the type under its qualified name; returns true so
  // that it can initialise a static.
  static bool Registra(const TvxTipo& tipo);
  // Exact qualified name; nullptr when unknown.
  static const TvxTipo* Busca(std::string_view nomeQualificado);
  static std::vector<const TvxTipo*> Todos();
};

}  // namespace vx
