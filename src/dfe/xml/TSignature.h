#pragma once
// The XML-DSig values that a signed document carries: reference URI ("#" and
// the signed element's Id), digest, signature value and the signer's
// certificate, all Base64 text as found in the document.
#include <string>

namespace dfe {

class TSignature {
 public:
  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
  // Attribute text put into the Signature and SignatureValue start tags by GerarXML.
  std::string IdSignature;
  std::string IdSignatureValue;

  void Clear();
  void Assign(const TSignature& Source) { *this = Source; }
  // The Signature block as one line of text, values inserted as they are.
  [[nodiscard]] std::string GerarXML() const;
};

}  // namespace dfe
