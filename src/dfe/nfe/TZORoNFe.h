#pragma once
// The NF-e component of the main data module: the notes loaded from NF-e XML
// files chosen by the user. It reads only; nothing is signed, sent or printed.
#include "dfe/nfe/TNotasFiscais.h"

namespace nfe {

class TZORoNFe {
 public:
  TNotasFiscais NotasFiscais;
};

}  // namespace nfe
