/*
 * Holds each record through its own unique_ptr, so a reference from New or Objects stays valid
 * while the list grows, until that record is replaced or the list is cleared.
 */
#include "dfe/security/base/TListaCertificados.h"

#include <stdexcept>

namespace dfe {

TDadosCertificado& TListaCertificados::New() {
  FItens.push_back(std::make_unique<TDadosCertificado>());
  return *FItens.back();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> obj) {
  FItens.push_back(std::move(obj));
  return Count() - 1;
}

TDadosCertificado& TListaCertificados::Objects(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("TListaCertificados: índice fora da lista");
  return *FItens[static_cast<size_t>(index)];
}

void TListaCertificados::SetObjects(int index, std::unique_ptr<TDadosCertificado> obj) {
  if (index < 0 || index >= Count()) throw std::out_of_range("TListaCertificados: índice fora da lista");
  // Destroys the record held there before, which ends references to it.
  FItens[static_cast<size_t>(index)] = std::move(obj);
}

}  // namespace dfe
