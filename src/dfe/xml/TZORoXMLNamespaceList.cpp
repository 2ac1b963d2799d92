/*
 * Keeps the objects for an element's namespace declarations in step with libxml2: Add declares
 * there first and then stores the object, while Remove erases the object and its destructor undoes
 * the declaration.
 */
#include "dfe/xml/TZORoXMLNamespaceList.h"

#include <algorithm>

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/LibXml.h"
#include "dfe/xml/TZORoXmlNamespace.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace dfe {

TZORoXMLNamespaceList::TZORoXMLNamespaceList(TZORoXmlNode* parent) : parent_(parent) {}
TZORoXMLNamespaceList::~TZORoXMLNamespaceList() = default;

TZORoXmlNamespace* TZORoXMLNamespaceList::Items(int index) const {
  return items_.at(static_cast<size_t>(index)).get();
}

TZORoXmlNamespace* TZORoXMLNamespaceList::Add(const std::string& ANamespace, const std::string& APrefix) {
  if (ANamespace.empty()) throw EZORoXmlException("Erro Namespace não pode ser vazio ou nulo");
  xmlNode* el = parent_->xmlNode();
  // An empty prefix must go in as null, which is how libxml2 marks the default namespace.
  xmlNs* ns = xmlNewNs(el, libxml::X(ANamespace), APrefix.empty() ? nullptr : libxml::X(APrefix));
  // libxml2 returns null, among other cases, when the element already declares that prefix.
  if (ns == nullptr) throw EZORoXmlException("Erro ao adicionar namespace");
  xmlSetNs(el, ns);
  items_.push_back(std::make_unique<TZORoXmlNamespace>(parent_, ns));
  return items_.back().get();
}

void TZORoXMLNamespaceList::Remove(TZORoXmlNamespace* Item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == Item; });
  if (Item == nullptr || it == items_.end()) throw EZORoXmlException("Item não se encontra na lista.");
  items_.erase(it);
}

}  // namespace dfe
