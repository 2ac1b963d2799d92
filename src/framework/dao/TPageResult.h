#pragma once
// One page of a filtered, ordered read with the total count of matching rows.
#include <memory>

#include "framework/Declaracao.h"
#include "framework/TvxEntidadeLista.h"

namespace vx {

template <class T>
class TPageResult : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Limit = 0;
  int32_t Offset = 0;
  int32_t TotalItems = 0;
  TvxEntidadeLista<T> Items;
  bool HasNextPage = false;

  // Replaces the page's entities (the former ones are freed).
  void SetItems(std::unique_ptr<TvxEntidadeLista<T>> aItems) {
    if (aItems) Items = std::move(*aItems);
    else Items = TvxEntidadeLista<T>();
  }
};

template <class T>
const TvxTipo& TPageResult<T>::VxTipo() {
  using P = TPageResult<T>;
  static const TvxTipo tipo = DeclaraTipo<P>(
      "DTO.PageResult.TPageResult<" + T::VxTipo().NomeQualificado + ">", {},
      {Prop<&P::Limit>("Limit"), Prop<&P::Offset>("Offset"), Prop<&P::TotalItems>("TotalItems"),
       Prop<&P::Items>("Items"), Prop<&P::HasNextPage>("HasNextPage")});
  return tipo;
}

}  // namespace vx
