#pragma once
#include <cstdint>
#include <string>

namespace nfe {

// The authorisation protocol of a processed NF-e (protNFe/infProt).
class TProcNFe {
 public:
  // The access key the protocol authorised; empty when the file carries no
  // protocol (a bare NFe).
  std::string chDFe;
  // The authority's answer: 100 or 150 authorise the note, anything else
  // (a denial such as 302) does not; 0 when the protocol has none.
  int32_t cStat = 0;
  std::string xMotivo;
};

}  // namespace nfe
