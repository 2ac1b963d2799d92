#pragma once
// One XML document over libxml2. The object owns its libxml2 document and the
// object of its root element, which mirrors the whole element tree (see
// TZORoXmlNode). Texts in and out are UTF-8 and serialised documents declare
// UTF-8.
#include <iosfwd>
#include <memory>
#include <string>

struct _xmlDoc;

namespace dfe {

class TZORoXmlNode;

// libxml2 save flags; a TSaveOptions value is the sum of its members.
enum TSaveOption : unsigned {
  XmlSaveFormat = 1, XmlSaveNoDecl = 2, XmlSaveNoEmpty = 4, XmlSaveNoXhtml = 8, XmlSaveXhtml = 16,
  XmlSaveAsXml = 32, XmlSaveAsHtml = 64, XmlSaveWsNonSig = 128
};
using TSaveOptions = unsigned;

class TZORoXmlDocument {
 public:
  // With a non-empty AName the document gets that root element, declaring
  // ANamespace (prefixed with APrefix when given) on it; otherwise no root.
  explicit TZORoXmlDocument(const std::string& AName = "", const std::string& ANamespace = "",
                            const std::string& APrefix = "");
  ~TZORoXmlDocument();
  TZORoXmlDocument(const TZORoXmlDocument&) = delete;
  TZORoXmlDocument& operator=(const TZORoXmlDocument&) = delete;

  // A detached element of this document, owned by the caller until appended
  // somewhere or made the root. "prefix:name" gives a prefixed name as is.
  [[nodiscard]] std::unique_ptr<TZORoXmlNode> CreateElement(const std::string& AName,
                                                            const std::string& ANamespace = "",
                                                            const std::string& APrefix = "");
  [[nodiscard]] std::unique_ptr<TZORoXmlNode> CreateCDATA(const std::string& AContent);

  // Frees the root element and everything under it.
  void Clear();
  [[nodiscard]] TZORoXmlNode* Root() const { return xmlRootElement_.get(); }
  // Frees the previous root and makes ANode the root; returns it.
  TZORoXmlNode* SetRoot(std::unique_ptr<TZORoXmlNode> ANode);

  // Serialised bytes under SaveOptions.
  [[nodiscard]] std::string Xml() const;
  [[nodiscard]] std::string Name() const;
  [[nodiscard]] TSaveOptions SaveOptions() const { return saveOptions_; }
  void SetSaveOptions(TSaveOptions opcoes) { saveOptions_ = opcoes; }

  void SaveToFile(const std::string& AFilename) const;
  void SaveToStream(std::ostream& AStream) const;

  // Replace the document by the parsed text. On failure the exception carries
  // libxml2's message and the previous tree stays as it was.
  void LoadFromXml(const std::string& AXmlDocument);
  void LoadFromFile(const std::string& AFilename);
  void LoadFromStream(std::istream& AStream);

  [[nodiscard]] _xmlDoc* xmlDocInternal() const { return doc_.get(); }
  // Shared handle that keeps the libxml2 document alive for nodes that were
  // created on it and are not yet part of a tree.
  [[nodiscard]] const std::shared_ptr<_xmlDoc>& Handle() const { return doc_; }

 private:
  void Substituir(_xmlDoc* novo);

  std::shared_ptr<_xmlDoc> doc_;
  std::unique_ptr<TZORoXmlNode> xmlRootElement_;
  TSaveOptions saveOptions_ = XmlSaveFormat | XmlSaveAsXml;
};

}  // namespace dfe
