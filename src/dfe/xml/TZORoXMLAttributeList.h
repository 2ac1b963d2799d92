#pragma once
// The attribute objects of one element, in the element's order. Owns them.
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/TZORoXmlListEnumerator.h"

namespace dfe {

class TZORoXmlNode;
class TZORoXmlAttribute;
class TZORoXMLAttributeList;
using TZORoXMLAttributeListEnumerator = TZORoXmlListEnumerator<TZORoXMLAttributeList, TZORoXmlAttribute>;

class TZORoXMLAttributeList {
 public:
  explicit TZORoXMLAttributeList(TZORoXmlNode* parent);
  ~TZORoXMLAttributeList();
  TZORoXMLAttributeList(const TZORoXMLAttributeList&) = delete;
  TZORoXMLAttributeList& operator=(const TZORoXMLAttributeList&) = delete;

  [[nodiscard]] TZORoXmlNode* Parent() const { return parent_; }
  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  // The first attribute of that exact name, nullptr when none.
  [[nodiscard]] TZORoXmlAttribute* Items(const std::string& AName) const;
  [[nodiscard]] TZORoXmlAttribute* ItemAt(int index) const;
  // Frees the attribute, removing it from the element. Throws EZORoXmlException
  // when it is not in the list.
  void Remove(TZORoXmlAttribute* Item);
  [[nodiscard]] TZORoXMLAttributeListEnumerator GetEnumerator() const { return TZORoXMLAttributeListEnumerator(this); }

 private:
  friend class TZORoXmlNode;
  friend class TZORoXmlAttribute;
  std::vector<std::unique_ptr<TZORoXmlAttribute>>& Itens() { return items_; }

  TZORoXmlNode* parent_;
  std::vector<std::unique_ptr<TZORoXmlAttribute>> items_;
};

}  // namespace dfe
