#pragma once
// The child objects of one node, in document order. Owns them.
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/TZORoXmlListEnumerator.h"

namespace dfe {

class TZORoXmlNode;
class TZORoXMLNodeList;
using TZORoXmlNodeArray = std::vector<TZORoXmlNode*>;
using TZORoXMLNodeListEnumerator = TZORoXmlListEnumerator<TZORoXMLNodeList, TZORoXmlNode>;

class TZORoXMLNodeList {
 public:
  explicit TZORoXMLNodeList(TZORoXmlNode* parent);
  ~TZORoXMLNodeList();
  TZORoXMLNodeList(const TZORoXMLNodeList&) = delete;
  TZORoXMLNodeList& operator=(const TZORoXMLNodeList&) = delete;

  [[nodiscard]] TZORoXmlNode* Parent() const { return parent_; }
  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  // Zero-based; throws std::out_of_range outside the list.
  [[nodiscard]] TZORoXmlNode* Items(int index) const;
  [[nodiscard]] TZORoXmlNode* ItemAt(int index) const { return Items(index); }
  TZORoXmlNode* operator[](int index) const { return Items(index); }

  // Exact, case-sensitive match of the name with its prefix.
  [[nodiscard]] TZORoXmlNode* Find(const std::string& Name) const;
  [[nodiscard]] TZORoXmlNodeArray FindAll(const std::string& Name) const;
  // Match of the local name, whatever the prefix: ns2:infProt and infProt alike.
  [[nodiscard]] TZORoXmlNode* FindAnyNs(const std::string& Name) const;
  [[nodiscard]] TZORoXmlNodeArray FindAllAnyNs(const std::string& Name) const;

  // Frees the item (unlinking and freeing its libxml2 node); the later items
  // move up. Throws EZORoXmlException when the item is not in the list.
  void Remove(TZORoXmlNode* Item);
  [[nodiscard]] TZORoXMLNodeListEnumerator GetEnumerator() const { return TZORoXMLNodeListEnumerator(this); }

  class Iterator {
   public:
    explicit Iterator(const std::unique_ptr<TZORoXmlNode>* p) : p_(p) {}
    TZORoXmlNode* operator*() const { return p_->get(); }
    Iterator& operator++() { ++p_; return *this; }
    bool operator!=(const Iterator& o) const { return p_ != o.p_; }
   private:
    const std::unique_ptr<TZORoXmlNode>* p_;
  };
  [[nodiscard]] Iterator begin() const { return Iterator(items_.data()); }
  [[nodiscard]] Iterator end() const { return Iterator(items_.data() + items_.size()); }

 private:
  friend class TZORoXmlNode;
  std::vector<std::unique_ptr<TZORoXmlNode>>& Itens() { return items_; }

  TZORoXmlNode* parent_;
  std::vector<std::unique_ptr<TZORoXmlNode>> items_;
};

}  // namespace dfe
