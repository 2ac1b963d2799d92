#pragma once
// Owning list of entities whose element class is known only at run time (the
// list reader that is given a type descriptor or a class name).
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/IvxListaEntidades.h"
#include "framework/TvxEntidade.h"
#include "framework/TvxTipo.h"

namespace vx {

class TvxListaObjetos : public IvxListaEntidades {
 public:
  explicit TvxListaObjetos(const TvxTipo& tipo) : tipo_(&tipo) {}
  [[nodiscard]] size_t Count() const override { return itens_.size(); }
  [[nodiscard]] TvxEntidade* Item(size_t i) const override { return itens_.at(i).get(); }
  [[nodiscard]] const TvxTipo& TipoElemento() const override { return *tipo_; }
  void Adiciona(std::unique_ptr<TvxEntidade> e) override {
    if (!e || (tipo_->Instancia && !tipo_->Instancia(*e)))
      throw std::invalid_argument("entity of another class added to a list");
    itens_.push_back(std::move(e));
  }
  void Limpa() override { itens_.clear(); }

 private:
  const TvxTipo* tipo_;
  std::vector<std::unique_ptr<TvxEntidade>> itens_;
};

}  // namespace vx
