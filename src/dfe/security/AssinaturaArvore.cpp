/*
 * Signs a document straight from its libxml2 tree when the conditions below hold, and otherwise
 * returns nothing.
 */
#include "dfe/security/AssinaturaArvore.h"

#include "dfe/security/base/TDFeSSLBase.h"
#include "dfe/security/xmlsign/TDFeSSLXmlSignLibXml2.h"
#include "dfe/xml/TZORoXmlDocument.h"

namespace dfe {

std::optional<std::string> AssinarArvore(TDFeSSLBase& ssl, const TZORoXmlDocument& documento, bool comDeclaracao,
                                         const std::string& docElement, const std::string& infElement) {
  // AntesDeAssinar works on text and may replace it, so a tree cannot go through it. The options
  // must match exactly; one extra flag already refuses.
  if (ssl.AntesDeAssinar || documento.SaveOptions() != (XmlSaveNoDecl | XmlSaveNoEmpty)) return std::nullopt;
  auto* libxml2 = dynamic_cast<TDFeSSLXmlSignLibXml2*>(&ssl.SSLXmlSignClass());
  if (!libxml2) return std::nullopt;
  return libxml2->AssinarArvore(documento.xmlDocInternal(), comDeclaracao, docElement, infElement);
}

}  // namespace dfe
