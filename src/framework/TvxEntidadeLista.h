#pragma once
// Owning list of entities of one class, with the JSON, gzip and file forms of
// a whole list. Removing an entity or destroying the list destroys the entity.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/IvxListaEntidades.h"
#include "framework/TvxEntidade.h"

namespace vx {

// Shared, non-generic halves of the list operations.
namespace lista_detail {
std::string ToJSON(const IvxListaEntidades& lista);
std::string ToGzip(const IvxListaEntidades& lista);
std::string SaveToFile(const IvxListaEntidades& lista, const std::string& nome);
// Fills `lista` from a JSON array; false (and `lista` emptied) when the text is
// no array or an element cannot be read.
bool ParseJson(const std::string& json, IvxListaEntidades& lista);
std::string LeArquivo(const std::string& aFileName);
}  // namespace lista_detail

template <class T>
class TvxEntidadeLista : public IvxListaEntidades {
 public:
  static const TvxTipo& ElementoTipo() { return T::VxTipo(); }

  TvxEntidadeLista() = default;
  TvxEntidadeLista(TvxEntidadeLista&&) noexcept = default;
  TvxEntidadeLista& operator=(TvxEntidadeLista&&) noexcept = default;

  [[nodiscard]] size_t Count() const override { return itens_.size(); }
  [[nodiscard]] T* Item(size_t i) const override { return itens_.at(i).get(); }
  [[nodiscard]] const TvxTipo& TipoElemento() const override { return T::VxTipo(); }
  void Adiciona(std::unique_ptr<TvxEntidade> e) override {
    T* t = dynamic_cast<T*>(e.get());
    if (t == nullptr) throw std::invalid_argument("entity of another class added to a list");
    e.release();
    itens_.emplace_back(t);
  }
  void Limpa() override { itens_.clear(); }

  T& Add(std::unique_ptr<T> e) {
    itens_.push_back(std::move(e));
    return *itens_.back();
  }
  T& Add() { return Add(std::make_unique<T>()); }
  void Delete(size_t i) { itens_.erase(itens_.begin() + static_cast<std::ptrdiff_t>(i)); }
  T& operator[](size_t i) const { return *itens_.at(i); }
  auto begin() const { return itens_.begin(); }
  auto end() const { return itens_.end(); }

  // "[" + each entity's JSON separated by "," (no blank) + "]".
  [[nodiscard]] std::string ToJSON() const { return lista_detail::ToJSON(*this); }
  [[nodiscard]] std::string ToGzip() const { return lista_detail::ToGzip(*this); }
  std::string SaveToFile(const std::string& Nome) const { return lista_detail::SaveToFile(*this, Nome); }
  // A new list with one entity per element of a JSON array; nullptr when the
  // text is no array or an element cannot be read.
  static std::unique_ptr<TvxEntidadeLista> ParseJson(const std::string& psJSON) {
    auto l = std::make_unique<TvxEntidadeLista>();
    if (!lista_detail::ParseJson(psJSON, *l)) return nullptr;
    return l;
  }
  static std::unique_ptr<TvxEntidadeLista> LoadFromFile(const std::string& aFileName) {
    return ParseJson(lista_detail::LeArquivo(aFileName));
  }

 private:
  std::vector<std::unique_ptr<T>> itens_;
};

}  // namespace vx
