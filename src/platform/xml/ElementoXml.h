#pragma once
// A read-only look at the elements of a document parsed by LeituraXml, for the
// readers above this layer that walk a document's elements and read their
// attributes and text without touching libxml2 themselves. Other nodes (text,
// comments) are skipped by the walk; an empty ElementoXml is false.
#include <string>

#include "platform/xml/LeituraXml.h"

namespace platform::xml {

class ElementoXml {
 public:
  ElementoXml() = default;
  // The document's root element.
  [[nodiscard]] static ElementoXml Raiz(const DocumentoPtr& documento);

  explicit operator bool() const { return no_ != nullptr; }
  // True when the element's local name is nome.
  [[nodiscard]] bool E(const char* nome) const;
  // The local name, and the namespace name ("" without one).
  [[nodiscard]] std::string Nome() const;
  [[nodiscard]] std::string Namespace() const;
  // The text of the attribute with that local name; "" when missing.
  [[nodiscard]] std::string Atributo(const char* nome) const;
  // The text of the element and of every element inside it, in order.
  [[nodiscard]] std::string Texto() const;
  [[nodiscard]] ElementoXml PrimeiroFilho() const;
  [[nodiscard]] ElementoXml Proximo() const;

 private:
  explicit ElementoXml(const xmlNode* no) : no_(no) {}
  static const xmlNode* Elemento(const xmlNode* no);
  const xmlNode* no_ = nullptr;
};

}  // namespace platform::xml
