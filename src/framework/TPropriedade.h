#pragma once
// One published property of an entity: declared name, type, attributes in
// declaration order and access to its storage on an entity object.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Atributo.h"
#include "framework/TTipoInfo.h"

namespace vx {

class TvxEntidade;
class TvxTipo;
class IvxListaEntidades;

class TPropriedade {
 public:
  std::string Nome;
  TTipoInfo Tipo;
  std::vector<TAtributoPropriedade> Atributos;
  // False for a read-only property: never written to JSON, never set from it.
  bool Gravavel = true;

  // Storage of the member on an entity of the declaring class (or a descendant).
  void* (*Endereco)(TvxEntidade&) = nullptr;
  // Objeto: the nested entity (nullptr when none). Lista: the nested list (nullptr when none).
  TvxEntidade* (*ObjetoDe)(TvxEntidade&) = nullptr;
  IvxListaEntidades* (*ListaDe)(TvxEntidade&) = nullptr;
  // Objeto and Lista: the entity class of the object or of the list's elements.
  const TvxTipo& (*TipoElemento)() = nullptr;
  // Enumeration: the ordinal.
  int64_t (*OrdinalDe)(const TvxEntidade&) = nullptr;
  void (*DefineOrdinal)(TvxEntidade&, int64_t) = nullptr;

  // Typed access; T must be the storage type named by Tipo.Valor.
  template <class T>
  T& Ref(TvxEntidade& e) const {
    return *static_cast<T*>(Endereco(e));
  }
  template <class T>
  const T& Ref(const TvxEntidade& e) const {
    return *static_cast<const T*>(Endereco(const_cast<TvxEntidade&>(e)));
  }
};

}  // namespace vx
