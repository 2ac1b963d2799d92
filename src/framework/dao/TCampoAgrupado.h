#pragma once
// One selected column of an aggregate select: plain (grouped by) or wrapped in
// min, max or sum.
#include <string>

namespace vx {

enum class TCAType { TCATNenhum, TCATMin, TCATMax, TCATSum };
using enum TCAType;

class TCampoAgrupado {
 public:
  TCampoAgrupado(const std::string& aNome, TCAType aTipo);
  static TCampoAgrupado New(const std::string& aNome, TCAType aTipo) { return TCampoAgrupado(aNome, aTipo); }
  [[nodiscard]] const std::string& Nome() const { return FNome; }
  [[nodiscard]] TCAType Tipo() const { return FTipo; }

 private:
  std::string FNome;
  TCAType FTipo;
};

}  // namespace vx
