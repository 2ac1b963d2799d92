#pragma once
// Canonical bytes (C14N 1.0 or exclusive C14N 1.0, without comments) of a
// whole document or of one element's subtree as a document subset, as a
// same-document reference "#Id" selects it: the element keeps the namespaces
// in scope from its ancestors. One subtree (the signature being checked) can
// be left out, which is the enveloped-signature transform.
#include <libxml/tree.h>

#include <string>

namespace dfe {

class CanonicalizacaoXml {
 public:
  // apice null: the whole document. excluir: a subtree left out, or null.
  // Throws EZORoDFeException("Erro ao aplicar transformação C14N") on failure.
  static std::string Canonicalizar(xmlDoc* doc, xmlNode* apice, xmlNode* excluir, bool exclusivo);
};

}  // namespace dfe
