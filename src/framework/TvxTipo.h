#pragma once
// The entity type descriptor: qualified class name, class attributes, and the
// published properties in order (the class's own in declaration order, then
// those of each ancestor), plus the parameterless constructor.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Atributo.h"
#include "framework/TPropriedade.h"

namespace vx {

class TvxEntidade;

class TvxTipo {
 public:
  std::string NomeQualificado;
  std::vector<TAtributoClasse> Atributos;
  std::vector<TPropriedade> Propriedades;
  std::unique_ptr<TvxEntidade> (*Cria)() = nullptr;
  // Whether an entity is of this class or a descendant.
  bool (*Instancia)(const TvxEntidade&) = nullptr;

  // The class name without its unit prefix ("Fiscal.TCidade" -> "TCidade").
  [[nodiscard]] std::string NomeClasse() const;
  // By declared name, exactly.
  [[nodiscard]] const TPropriedade* Propriedade(std::string_view nome) const;
};

}  // namespace vx
