/*
 * Builds the text of an XML signature whose digest, signature and certificate values are still
 * empty, and finds in a document's text the Id value such a signature can refer to. What
 * ObterValorAtributoId returns has the form Montar takes as id. Both work on plain strings without
 * parsing, so the arguments of Montar must already be valid markup.
 */
#include "dfe/security/xmlsign/ModeloAssinatura.h"

#include "dfe/core/EZORoDFeException.h"

namespace dfe {

namespace {
constexpr const char* kDSig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";
}  // namespace

std::string ModeloAssinatura::Montar(const std::string& id, bool adicionarCertificado,
                                     const std::string& atributosSignature, TSSLDgst digest,
                                     const std::string& atributosSignatureValue, bool exclusivo) {
  std::string metodo, digestMetodo;
  switch (digest) {
    case dgstSHA256:
      metodo = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
      digestMetodo = "http://www.w3.org/2001/04/xmlenc#sha256";
      break;
    case dgstSHA512:
      metodo = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
      digestMetodo = "http://www.w3.org/2001/04/xmlenc#sha512";
      break;
    // Any digest other than the two above is signed as SHA-1.
    default:
      metodo = std::string(kDSig) + "rsa-sha1";
      digestMetodo = std::string(kDSig) + "sha1";
  }
  const std::string c14n = exclusivo ? kExcC14N : kC14N;
  // The attributes follow the closing quote directly, so a nonempty atributosSignature must bring
  // its own leading space; the same holds for atributosSignatureValue below.
  std::string t = std::string("<Signature xmlns=\"") + kDSig + "\"" + atributosSignature + ">";
  t += "<SignedInfo>";
  t += "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />";
  t += "<SignatureMethod Algorithm=\"" + metodo + "\" />";
  // An empty id gives URI="", which refers to the whole document; "CTe1" gives URI="#CTe1".
  t += "<Reference URI=\"" + (id.empty() ? std::string() : "#" + id) + "\">";
  t += "<Transforms>";
  // Listed before the canonicalization because transforms apply in order: the signature is taken
  // out first, so the digest does not depend on values filled in later.
  t += std::string("<Transform Algorithm=\"") + kDSig + "enveloped-signature\" />";
  t += "<Transform Algorithm=\"" + c14n + "\" />";
  t += "</Transforms>";
  t += "<DigestMethod Algorithm=\"" + digestMetodo + "\" />";
  t += "<DigestValue></DigestValue>";
  t += "</Reference>";
  t += "</SignedInfo>";
  t += "<SignatureValue" + atributosSignatureValue + "></SignatureValue>";
  t += adicionarCertificado ? "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
                            : "<KeyInfo></KeyInfo>";
  t += "</Signature>";
  return t;
}

std::string ModeloAssinatura::ObterValorAtributoId(const std::string& xml, const std::string& docElement,
                                                   const std::string& idAttr) {
  const std::string attr = idAttr.empty() ? "Id" : idAttr;
  size_t inicio = 0;
  if (!docElement.empty()) {
    inicio = xml.find("<" + docElement);
    // A missing element or attribute gives an empty string, while an attribute without its double
    // quotes raises.
    if (inicio == std::string::npos) return "";
  }
  const size_t p = xml.find(attr + "=", inicio);
  if (p == std::string::npos) return "";
  // In <a Id="X1"> the name is found at 3, the search for the quote starts at 5, the quotes lie at
  // 6 and 9, and the two characters from 7 are returned.
  const size_t q1 = xml.find('"', p + attr.size());
  if (q1 == std::string::npos) throw EZORoDFeException("Não encontrei inicio do URI: aspas inicial");
  const size_t q2 = xml.find('"', q1 + 1);
  if (q2 == std::string::npos) throw EZORoDFeException("Não encontrei inicio do URI: aspas final");
  return xml.substr(q1 + 1, q2 - q1 - 1);
}

}  // namespace dfe
