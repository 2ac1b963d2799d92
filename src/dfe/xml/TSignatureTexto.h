#pragma once
// The signature block of the text-built messages, written through its own
// text generator (TGerador) rather than the object model.
#include <string>

#include "dfe/xml/TGerador.h"

namespace dfe::zcn {

class TSignature {
 public:
  TGerador Gerador;
  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;

  void Clear();
  // Copies the four values (the generator stays as it is).
  void Assign(const TSignature& Source);
  // Writes the block into Gerador.ArquivoFormatoXML; true when it drew no alert.
  bool GerarXML();
};

}  // namespace dfe::zcn
