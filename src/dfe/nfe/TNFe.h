#pragma once
// One NF-e as this program reads it: what a CT-e takes from the notes it
// carries (identification, total value, volumes and the authorised key).
// Everything else of the document is left unread.
#include <string>

#include "dfe/nfe/TEmit.h"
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
  // Named so, not emit: Qt takes that word for itself.
  TEmit emitente;
  TTotal total;
  TTransp transp;
  TProcNFe procNFe;
  // Whether the note carries its signature (a Signature group beside
  // infNFe) and, when that signature does not hold, why; empty when it holds
  // or is absent. The signature is checked against the certificate it
  // carries: that proves the note unchanged since signed, not who signed it.
  bool assinada = false;
  std::string falhaAssinatura;
};

}  // namespace nfe
