#pragma once
// One NF-e as this program reads it: what a CT-e takes from the notes it
// carries (identification, total value, volumes and the authorised key).
// Everything else of the document is left unread.
#include <string>

#include "dfe/nfe/TIde.h"
#include "dfe/nfe/TProcNFe.h"
#include "dfe/nfe/TTotal.h"
#include "dfe/nfe/TTransp.h"

namespace nfe {

class TNFe {
 public:
  // The note's own access key (infNFe's Id without "NFe"); empty when absent.
  std::string chNFe;
  TIde ide;
  TTotal total;
  TTransp transp;
  TProcNFe procNFe;
};

}  // namespace nfe
