#pragma once
// What the JSON layer needs of an owning list of entities, whatever its element class.
#include <cstddef>
#include <memory>

namespace vx {

class TvxEntidade;
class TvxTipo;

class IvxListaEntidades {
 public:
  virtual ~IvxListaEntidades() = default;
  [[nodiscard]] virtual size_t Count() const = 0;
  [[nodiscard]] virtual TvxEntidade* Item(size_t i) const = 0;
  [[nodiscard]] virtual const TvxTipo& TipoElemento() const = 0;
  // Takes ownership; throws std::invalid_argument when the entity is not of the element class.
  virtual void Adiciona(std::unique_ptr<TvxEntidade> e) = 0;
  virtual void Limpa() = 0;
};

}  // namespace vx
