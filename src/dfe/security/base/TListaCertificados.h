#pragma once
// Owning list of certificate data records.
#include <memory>
#include <vector>

#include "dfe/security/base/TDadosCertificado.h"

namespace dfe {

class TListaCertificados {
 public:
  TDadosCertificado& New();
  int Add(std::unique_ptr<TDadosCertificado> obj);
  // An index outside the list throws std::out_of_range.
  [[nodiscard]] TDadosCertificado& Objects(int index);
  void SetObjects(int index, std::unique_ptr<TDadosCertificado> obj);
  [[nodiscard]] int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }

 private:
  std::vector<std::unique_ptr<TDadosCertificado>> FItens;
};

}  // namespace dfe
