#pragma once
// The NF-e read from files, in loading order. A failed load adds nothing.
#include <string>
#include <vector>

#include "dfe/nfe/TNFe.h"

namespace nfe {

class TNotasFiscais {
 public:
  void Clear() { FItens.clear(); }
  [[nodiscard]] int Count() const { return static_cast<int>(FItens.size()); }
  // Raises EZORoNFeException outside 0 .. Count()-1.
  [[nodiscard]] TNFe& Items(int indice);

  // Reads the NF-e of one file (nfeProc or NFe) and appends it. Raises
  // EZORoNFeException naming the file when it is missing, unreadable, too
  // large, not XML or not an NF-e.
  void LoadFromFile(const std::string& arquivo);

 private:
  std::vector<TNFe> FItens;
};

}  // namespace nfe
