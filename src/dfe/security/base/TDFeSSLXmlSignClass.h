#pragma once
// Base of the XML-signature back-ends: signing, schema validation and
// signature checking, all refused by the base.
#include <string>

#include "dfe/base/SSLTipos.h"

namespace dfe {

class TDFeSSLBase;

class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSLBase& ssl) : FSSL(ssl) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  [[nodiscard]] virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }
  virtual std::string Assinar(const std::string& conteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& signatureNode,
                              const std::string& selectionNamespaces, const std::string& idSignature,
                              const std::string& idAttr, const std::string& idSignatureValue);
  virtual bool Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro);
  virtual bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                   const std::string& infElement, const std::string& signatureNode,
                                   const std::string& selectionNamespaces, const std::string& idSignature,
                                   const std::string& idAttr);

  // The digest named by the Algorithm of the SignatureMethod element of a
  // signature text (XML-DSig or RFC 4051 namespace); throws for a missing or
  // unsupported one.
  static TSSLDgst LerAlgoritmoDigest(const std::string& signatureText);

 protected:
  TDFeSSLBase& FSSL;
};

}  // namespace dfe
