#pragma once
// One namespace declaration of an element. Freeing the object removes the
// declaration, unless the element itself is being freed.
#include <string>

struct _xmlNs;

namespace dfe {

class TZORoXmlNode;

class TZORoXmlNamespace {
 public:
  TZORoXmlNamespace(TZORoXmlNode* node, _xmlNs* ns);
  ~TZORoXmlNamespace();
  TZORoXmlNamespace(const TZORoXmlNamespace&) = delete;
  TZORoXmlNamespace& operator=(const TZORoXmlNamespace&) = delete;

  [[nodiscard]] TZORoXmlNode* Node() const { return node_; }
  [[nodiscard]] _xmlNs* xmlNsInternal() const { return ns_; }

  // Empty for the default namespace.
  [[nodiscard]] std::string Prefixo() const;
  [[nodiscard]] std::string Content() const;
  // Replace the declaration by one with the new prefix (or URI) at the same
  // place; elements and attributes in the old one move to the new one.
  void SetPrefixo(const std::string& APrefixo);
  void SetContent(const std::string& AContent);

 private:
  friend class TZORoXmlNode;
  void Soltar() { ns_ = nullptr; }
  void Trocar(const std::string& href, const std::string& prefixo);

  TZORoXmlNode* node_;
  _xmlNs* ns_;
};

}  // namespace dfe
