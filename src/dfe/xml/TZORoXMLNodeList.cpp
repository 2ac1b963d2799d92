#include "dfe/xml/TZORoXMLNodeList.h"

#include <algorithm>

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace dfe {

TZORoXMLNodeList::TZORoXMLNodeList(TZORoXmlNode* parent) : parent_(parent) {}
TZORoXMLNodeList::~TZORoXMLNodeList() = default;

TZORoXmlNode* TZORoXMLNodeList::Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

TZORoXmlNode* TZORoXMLNodeList::Find(const std::string& Name) const {
  for (const auto& n : items_)
    if (n->Name() == Name) return n.get();
  return nullptr;
}

TZORoXmlNodeArray TZORoXMLNodeList::FindAll(const std::string& Name) const {
  TZORoXmlNodeArray r;
  for (const auto& n : items_)
    if (n->Name() == Name) r.push_back(n.get());
  return r;
}

TZORoXmlNode* TZORoXMLNodeList::FindAnyNs(const std::string& Name) const {
  for (const auto& n : items_)
    if (n->LocalName() == Name) return n.get();
  return nullptr;
}

TZORoXmlNodeArray TZORoXMLNodeList::FindAllAnyNs(const std::string& Name) const {
  TZORoXmlNodeArray r;
  for (const auto& n : items_)
    if (n->LocalName() == Name) r.push_back(n.get());
  return r;
}

void TZORoXMLNodeList::Remove(TZORoXmlNode* Item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == Item; });
  if (Item == nullptr || it == items_.end()) throw EZORoXmlException("Item não se encontra na lista.");
  items_.erase(it);
}

}  // namespace dfe
