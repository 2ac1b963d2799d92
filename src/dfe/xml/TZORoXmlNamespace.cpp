/*
 * Edits or removes one namespace declaration in an element's nsDef list without leaving dangling
 * pointers. Elements and attributes refer to a declaration by address, so both the destructor and
 * Trocar first walk the subtree to redirect those pointers and only then free the old xmlNs. The
 * two setters go through Trocar, each passing the half that stays the same.
 */
#include "dfe/xml/TZORoXmlNamespace.h"

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/LibXml.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace dfe {

using libxml::X;

namespace {

// Points every element and attribute of the subtree that uses `de` at `para`
// (or at no namespace), so that no node is left holding a freed declaration.
void Redirecionar(xmlNode* n, xmlNs* de, xmlNs* para) {
  for (; n != nullptr; n = n->next) {
    // Other node types carry no attributes or declarations of their own to fix, and an entity
    // reference's children are not this subtree's.
    if (n->type != XML_ELEMENT_NODE) continue;
    if (n->ns == de) n->ns = para;
    for (xmlAttr* a = n->properties; a != nullptr; a = a->next)
      if (a->ns == de) a->ns = para;
    Redirecionar(n->children, de, para);
  }
}

// Handles the element by itself, because Redirecionar also follows next and would run on into the
// element's siblings.
void RedirecionarNoElemento(xmlNode* el, xmlNs* de, xmlNs* para) {
  if (el->ns == de) el->ns = para;
  for (xmlAttr* a = el->properties; a != nullptr; a = a->next)
    if (a->ns == de) a->ns = para;
  Redirecionar(el->children, de, para);
}

bool MesmoPrefixo(const xmlChar* a, const xmlChar* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return xmlStrEqual(a, b) != 0;
}

}  // namespace

TZORoXmlNamespace::TZORoXmlNamespace(TZORoXmlNode* node, _xmlNs* ns) : node_(node), ns_(ns) {}

TZORoXmlNamespace::~TZORoXmlNamespace() {
  if (ns_ == nullptr) return;
  xmlNode* el = node_->xmlNode();
  // Walking the address of each link lets the first declaration be unlinked like any other:
  // removing B from A, B, C makes A point to C.
  xmlNs** elo = &el->nsDef;
  while (*elo != nullptr && *elo != ns_) elo = &(*elo)->next;
  if (*elo == ns_) *elo = ns_->next;
  ns_->next = nullptr;
  RedirecionarNoElemento(el, ns_, nullptr);
  xmlFreeNs(ns_);
}

std::string TZORoXmlNamespace::Prefixo() const { return ns_ != nullptr ? libxml::Texto(ns_->prefix) : ""; }

std::string TZORoXmlNamespace::Content() const { return ns_ != nullptr ? libxml::Texto(ns_->href) : ""; }

void TZORoXmlNamespace::SetPrefixo(const std::string& APrefixo) { Trocar(Content(), APrefixo); }

void TZORoXmlNamespace::SetContent(const std::string& AContent) { Trocar(AContent, Prefixo()); }

void TZORoXmlNamespace::Trocar(const std::string& href, const std::string& prefixo) {
  if (ns_ == nullptr) return;
  if (href.empty()) throw EZORoXmlException("Erro Namespace não pode ser vazio ou nulo");
  xmlNode* el = node_->xmlNode();
  const xmlChar* p = prefixo.empty() ? nullptr : X(prefixo);
  // An element may declare a prefix only once. This check and the allocation come before any
  // change, so a throw leaves the old declaration in place.
  for (xmlNs* outro = el->nsDef; outro != nullptr; outro = outro->next)
    if (outro != ns_ && MesmoPrefixo(outro->prefix, p)) throw EZORoXmlException("Erro ao adicionar namespace");
  // Created detached, since xmlNewNs on the element would refuse a prefix still held by ns_, as
  // when only the URI changes.
  xmlNs* novo = xmlNewNs(nullptr, X(href), p);
  if (novo == nullptr) throw EZORoXmlException("Erro ao adicionar namespace");
  xmlNs** elo = &el->nsDef;
  while (*elo != nullptr && *elo != ns_) elo = &(*elo)->next;
  novo->next = ns_->next;
  *elo = novo;
  ns_->next = nullptr;
  RedirecionarNoElemento(el, ns_, novo);
  xmlFreeNs(ns_);
  ns_ = novo;
}

}  // namespace dfe
