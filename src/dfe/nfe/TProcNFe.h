#pragma once
#include <string>

namespace nfe {

// The authorisation protocol of a processed NF-e (protNFe/infProt).
class TProcNFe {
 public:
  // The access key the protocol authorised; empty when the file carries no
  // protocol (a bare NFe).
  std::string chDFe;
};

}  // namespace nfe
