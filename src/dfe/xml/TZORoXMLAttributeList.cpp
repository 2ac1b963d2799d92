/*
 * Looks up and removes the attribute objects of one element by linear search; erasing an entry
 * destroys its object, whose destructor also takes the libxml2 attribute off the element.
 */
#include "dfe/xml/TZORoXMLAttributeList.h"

#include <algorithm>

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/TZORoXmlAttribute.h"

namespace dfe {

TZORoXMLAttributeList::TZORoXMLAttributeList(TZORoXmlNode* parent) : parent_(parent) {}
TZORoXMLAttributeList::~TZORoXMLAttributeList() = default;

TZORoXmlAttribute* TZORoXMLAttributeList::Items(const std::string& AName) const {
  for (const auto& a : items_)
    if (a->Name() == AName) return a.get();
  return nullptr;
}

TZORoXmlAttribute* TZORoXMLAttributeList::ItemAt(int index) const {
  // A negative index wraps to a huge size_t, so -1 throws std::out_of_range too.
  return items_.at(static_cast<size_t>(index)).get();
}

void TZORoXMLAttributeList::Remove(TZORoXmlAttribute* Item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == Item; });
  if (Item == nullptr || it == items_.end()) throw EZORoXmlException("Item não se encontra na lista.");
  items_.erase(it);
}

}  // namespace dfe
