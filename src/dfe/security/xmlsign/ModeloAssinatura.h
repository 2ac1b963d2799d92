#pragma once
// The empty enveloped XML-DSig group that signing fills, and the Id of the
// element it refers to.
#include <string>

#include "dfe/security/SSLTipos.h"

namespace dfe {

class ModeloAssinatura {
 public:
  // Signature group without whitespace between elements. An empty id gives
  // URI="" (the whole document). The attribute texts are written right after
  // the Signature namespace and after "<SignatureValue".
  static std::string Montar(const std::string& id, bool adicionarCertificado, const std::string& atributosSignature,
                            TSSLDgst digest, const std::string& atributosSignatureValue, bool exclusivo);
  // The value of the attribute idAttr ("Id" when empty) that follows the first
  // "<" + docElement; "" when either is missing. Raises when the quotation
  // marks are missing.
  static std::string ObterValorAtributoId(const std::string& xml, const std::string& docElement,
                                          const std::string& idAttr);
};

}  // namespace dfe
