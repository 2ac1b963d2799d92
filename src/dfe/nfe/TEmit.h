#pragma once
// The issuer of an NF-e, as far as this program reads it: the document that
// its access key carries.
#include <string>

namespace nfe {

class TEmit {
 public:
  // As written; one of them is empty (both when the note names no issuer).
  std::string CNPJ;
  std::string CPF;
};

}  // namespace nfe
