#pragma once
// The namespace declarations of one element, in declaration order. Owns them.
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/TZORoXmlListEnumerator.h"

namespace dfe {

class TZORoXmlNode;
class TZORoXmlNamespace;
class TZORoXMLNamespaceList;
using TZORoXMLNamespaceListEnumerator = TZORoXmlListEnumerator<TZORoXMLNamespaceList, TZORoXmlNamespace>;

class TZORoXMLNamespaceList {
 public:
  explicit TZORoXMLNamespaceList(TZORoXmlNode* parent);
  ~TZORoXMLNamespaceList();
  TZORoXMLNamespaceList(const TZORoXMLNamespaceList&) = delete;
  TZORoXMLNamespaceList& operator=(const TZORoXMLNamespaceList&) = delete;

  [[nodiscard]] TZORoXmlNode* Parent() const { return parent_; }
  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] TZORoXmlNamespace* Items(int index) const;
  [[nodiscard]] TZORoXmlNamespace* ItemAt(int index) const { return Items(index); }
  // Declares the namespace on the element and puts the element itself in it.
  TZORoXmlNamespace* Add(const std::string& ANamespace, const std::string& APrefix);
  // Frees the declaration; elements and attributes that used it lose their
  // namespace instead of pointing at freed memory.
  void Remove(TZORoXmlNamespace* Item);
  [[nodiscard]] TZORoXMLNamespaceListEnumerator GetEnumerator() const { return TZORoXMLNamespaceListEnumerator(this); }

 private:
  friend class TZORoXmlNode;
  std::vector<std::unique_ptr<TZORoXmlNamespace>>& Itens() { return items_; }

  TZORoXmlNode* parent_;
  std::vector<std::unique_ptr<TZORoXmlNamespace>> items_;
};

}  // namespace dfe
