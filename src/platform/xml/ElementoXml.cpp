/*
 * Walks a libxml2 tree one wrapped node at a time, from the root through first children and next
 * siblings. A missing node becomes an empty wrapper whose queries give false or empty text, so
 * calls chain without null checks. Wrappers receive only a node pointer, so the document must
 * outlive them.
 */
#include "platform/xml/ElementoXml.h"

#include <cstring>

namespace platform::xml {

namespace {

std::string Conteudo(const xmlNode* no) {
  // libxml2 allocates this buffer for the caller, so it is copied before being freed.
  xmlChar* v = xmlNodeGetContent(no);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

}  // namespace

// Tests the given node first, so Proximo must pass the next sibling or it would never advance.
const xmlNode* ElementoXml::Elemento(const xmlNode* no) {
  while (no != nullptr && no->type != XML_ELEMENT_NODE) no = no->next;
  return no;
}

ElementoXml ElementoXml::Raiz(const DocumentoPtr& documento) {
  return ElementoXml(documento ? xmlDocGetRootElement(documento.get()) : nullptr);
}

bool ElementoXml::E(const char* nome) const {
  return no_ != nullptr && std::strcmp(reinterpret_cast<const char*>(no_->name), nome) == 0;
}

std::string ElementoXml::Nome() const {
  return no_ == nullptr ? std::string() : reinterpret_cast<const char*>(no_->name);
}

std::string ElementoXml::Namespace() const {
  if (no_ == nullptr || no_->ns == nullptr || no_->ns->href == nullptr) return {};
  return reinterpret_cast<const char*>(no_->ns->href);
}

// Compares names without namespace prefix; an absent attribute and an empty one both give empty
// text.
std::string ElementoXml::Atributo(const char* nome) const {
  if (no_ == nullptr) return {};
  for (const xmlAttr* a = no_->properties; a != nullptr; a = a->next)
    if (std::strcmp(reinterpret_cast<const char*>(a->name), nome) == 0) return Conteudo(a->children);
  return {};
}

std::string ElementoXml::Texto() const { return no_ == nullptr ? std::string() : Conteudo(no_); }

ElementoXml ElementoXml::PrimeiroFilho() const {
  return ElementoXml(no_ == nullptr ? nullptr : Elemento(no_->children));
}

ElementoXml ElementoXml::Proximo() const { return ElementoXml(no_ == nullptr ? nullptr : Elemento(no_->next)); }

}  // namespace platform::xml
