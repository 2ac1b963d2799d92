#pragma once
// The XML-signature back-end over libxml2: signs one element of a fiscal
// document with an enveloped XML-DSig signature, checks such a signature, and
// validates a document against an XSD file. Digests and RSA signatures come
// from the facade, that is from the certificate back-end.
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>

#include "dfe/security/base/TDFeSSLXmlSignClass.h"

namespace dfe {

class AlteracoesArvore;

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSLBase& ssl);
  [[nodiscard]] std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

  // Line breaks are taken out of the text before anything is digested, so the
  // signed bytes are the bytes returned; nothing is edited after signing.
  std::string Assinar(const std::string& conteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& signatureNode, const std::string& selectionNamespaces,
                      const std::string& idSignature, const std::string& idAttr,
                      const std::string& idSignatureValue) override;
  // The same signature over a tree a writer built, without its text read
  // back: the bytes Assinar returns for the tree's text (with the UTF-8
  // declaration or without). The tree is signed where it stands and put back
  // as it was before this returns, by a result or an error, so it must not be
  // used elsewhere meanwhile. Nothing when the
  // tree holds what its text would carry otherwise (a line break in a text,
  // anything but elements, attributes and text, an Id the text's reading
  // might not find first); the caller then signs the text.
  std::optional<std::string> AssinarArvore(xmlDoc* arvore, bool comDeclaracao, const std::string& docElement,
                                           const std::string& infElement);
  // Every error libxml2 reports is listed in msgErro, one per line.
  bool Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro) override;
  // Integrity check against the certificate the document carries (see TDFeSSL).
  bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro, const std::string& infElement,
                           const std::string& signatureNode, const std::string& selectionNamespaces,
                           const std::string& idSignature, const std::string& idAttr) override;
  static void AjustarNoAssinatura(std::string& signatureNode, std::string& selectionNamespaces);

  // Node search shared by signing and checking.
  static bool EhNoProcurado(xmlNode* node, const std::string& nome, const std::string& ns);
  static xmlNode* LocalizarNo(xmlNode* inicio, const std::string& nome, const std::string& ns = "");
  static xmlNode* LocalizarAssinatura(xmlDoc* doc, std::string signatureNode, std::string selectionNamespaces,
                                      const std::string& infElement);

 private:
  // Signs the parsed document under the Id found for it; with alteracoes, a
  // tree that is put back as it was afterwards (its old signature kept aside).
  std::string AssinarLido(xmlDoc* doc, const std::string& id, bool comDeclaracao, const std::string& docElement,
                          const std::string& infElement, const std::string& signatureNode,
                          const std::string& selectionNamespaces, const std::string& idSignature,
                          const std::string& idAttr, const std::string& idSignatureValue,
                          AlteracoesArvore* alteracoes = nullptr);
  void InicializarLibXml2();
  bool FLibXml2Inicializada = false;
  // The signature group of the last shape signed, parsed once from its text.
  std::shared_ptr<xmlDoc> FMolde;
  std::string FTextoMolde;
};

}  // namespace dfe
