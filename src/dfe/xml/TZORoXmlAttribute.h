#pragma once
// One attribute of an element. Freeing the object removes the attribute from
// its element, unless the element itself is being freed.
#include <string>

struct _xmlAttr;

namespace dfe {

class TZORoXmlNode;

class TZORoXmlAttribute {
 public:
  TZORoXmlAttribute(TZORoXmlNode* node, _xmlAttr* att);
  ~TZORoXmlAttribute();
  TZORoXmlAttribute(const TZORoXmlAttribute&) = delete;
  TZORoXmlAttribute& operator=(const TZORoXmlAttribute&) = delete;

  [[nodiscard]] TZORoXmlNode* Node() const { return node_; }
  [[nodiscard]] _xmlAttr* xmlAttInternal() const { return att_; }

  // The name, with its namespace prefix when it has one.
  [[nodiscard]] std::string Name() const;
  // Renames: keeps the value, removes the attribute and sets one of the new
  // name, which then comes last among the element's attributes.
  void SetName(const std::string& AName);
  [[nodiscard]] std::string Content() const;
  void SetContent(const std::string& AContent);

 private:
  friend class TZORoXmlNode;
  void Soltar() { att_ = nullptr; }

  TZORoXmlNode* node_;
  _xmlAttr* att_;
};

}  // namespace dfe
