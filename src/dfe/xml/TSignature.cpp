/*
 * Concatenates the stored values and fixed algorithm names into an XML-DSig block, whose element
 * order is set by that standard.
 */
#include "dfe/xml/TSignature.h"

#include "dfe/xml/AlgoritmosAssinatura.h"

namespace dfe {

using namespace assinatura;

// Assigning a fresh object also empties the two attribute texts.
void TSignature::Clear() { *this = TSignature(); }

std::string TSignature::GerarXML() const {
  std::string r;
  // IdSignature follows the closing quote directly, so a non-empty text must bring its own leading
  // blank; the same goes for IdSignatureValue after its tag name.
  r += std::string("<Signature xmlns=\"") + kNamespaceDSig + "\"" + IdSignature + ">";
  r += "<SignedInfo>";
  r += std::string("<CanonicalizationMethod Algorithm=\"") + kC14N + "\" />";
  r += std::string("<SignatureMethod Algorithm=\"") + kRsaSha1 + "\" />";
  r += "<Reference URI=\"" + URI + "\">";
  r += "<Transforms>";
  r += std::string("<Transform Algorithm=\"") + kEnveloped + "\" />";
  r += std::string("<Transform Algorithm=\"") + kC14N + "\" />";
  r += "</Transforms>";
  r += std::string("<DigestMethod Algorithm=\"") + kSha1 + "\"/>";
  r += "<DigestValue>" + DigestValue + "</DigestValue>";
  r += "</Reference>";
  r += "</SignedInfo>";
  r += "<SignatureValue" + IdSignatureValue + ">" + SignatureValue + "</SignatureValue>";
  r += "<KeyInfo><X509Data><X509Certificate>" + X509Certificate + "</X509Certificate></X509Data></KeyInfo>";
  r += "</Signature>";
  return r;
}

}  // namespace dfe
