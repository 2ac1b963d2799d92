#pragma once
// One node of a document, mirroring its libxml2 node: the object owns the
// objects of the node's children, attributes and namespace declarations, and
// frees its libxml2 node (with everything under it) when it is freed.
//
// A node from CreateElement/CreateCDATA is detached and owned by the caller's
// unique_ptr until AppendChild (or SetRoot) hands it to a parent. Plain text
// written through SetContent becomes a libxml2 text child without an object of
// its own, so it does not appear in Childrens().
#include <memory>
#include <string>

#include "dfe/xml/TZORoXMLAttributeList.h"
#include "dfe/xml/TZORoXMLNamespaceList.h"
#include "dfe/xml/TZORoXMLNodeList.h"
#include "dfe/xml/TZORoXmlNodeType.h"
#include "platform/types/TDateTime.h"

struct _xmlDoc;
struct _xmlNode;

namespace dfe {

class TZORoXmlDocument;

class TZORoXmlNode {
 public:
  // Wraps xmlNode, which must belong to no other object, and mirrors its
  // subtree. Throws EZORoXmlException for a null document or node.
  TZORoXmlNode(TZORoXmlDocument* xmlDoc, _xmlNode* xmlNode);
  ~TZORoXmlNode();
  TZORoXmlNode(const TZORoXmlNode&) = delete;
  TZORoXmlNode& operator=(const TZORoXmlNode&) = delete;

  [[nodiscard]] TZORoXmlDocument* Document() const { return doc_; }
  [[nodiscard]] _xmlNode* xmlNode() const { return node_; }

  // The name with its namespace prefix (ns2:infProt).
  [[nodiscard]] std::string Name() const;
  void SetName(const std::string& AName);
  // The name after its first ":".
  [[nodiscard]] std::string LocalName() const;
  // The concatenated text of the node and its descendants.
  [[nodiscard]] std::string Content() const;
  // Appends text (escaped on output); a text holding "<![CDATA[" ... "]]>"
  // appends the part between the first opening and the last closing marker as
  // CDATA instead (consecutive sections when that part holds "]]>").
  void SetContent(const std::string& AContent);
  [[nodiscard]] std::string InnerXml() const;
  [[nodiscard]] std::string OuterXml() const;
  // The element as a document of its own: the namespaces it uses from its
  // ancestors are declared on it, so the text means the same on its own.
  [[nodiscard]] std::string OuterXmlAutonomo() const;
  [[nodiscard]] TZORoXmlNodeType NodeType() const;

  // Decimal fields of this node carry implied decimals (read by the typed reader).
  [[nodiscard]] bool FloatIsIntString() const { return floatIsIntString_; }
  void SetFloatIsIntString(bool v) { floatIsIntString_ = v; }

  [[nodiscard]] TZORoXMLNodeList& Childrens() { return childrens_; }
  [[nodiscard]] const TZORoXMLNodeList& Childrens() const { return childrens_; }
  [[nodiscard]] TZORoXMLAttributeList& Attributes() { return attributes_; }
  [[nodiscard]] const TZORoXMLAttributeList& Attributes() const { return attributes_; }
  [[nodiscard]] TZORoXMLNamespaceList& Namespaces() { return namespaces_; }
  [[nodiscard]] const TZORoXMLNamespaceList& Namespaces() const { return namespaces_; }

  // A new element appended as the last child; returns it.
  TZORoXmlNode* AddChild(const std::string& AName, const std::string& ANamespace = "",
                         const std::string& APrefix = "");
  // Appends a detached node as the last child and hands it to this node.
  // Adjacent text is merged by libxml2: the object returned is the one that
  // stands for the surviving node. nullptr in, nullptr out.
  TZORoXmlNode* AppendChild(std::unique_ptr<TZORoXmlNode> ANode);
  // Appends deep copies of the elements of an XML fragment (other kinds of
  // node in it are skipped). Throws EZORoXmlException when it does not parse.
  void ImportXml(const std::string& AXmlString);
  void SetAttribute(const std::string& AName, const std::string& AContent);
  // Declares a namespace on the element (default namespace without prefix);
  // the element's own name is left as it is.
  void SetNamespace(const std::string& AHref, const std::string& APrefix);
  // Replaces the first text child by AContent.
  void SetText(const std::string& AContent);

  bool GetNextChild(TZORoXmlNode*& item);
  bool GetNextAttribute(TZORoXmlAttribute*& item);
  bool GetNextNamespace(TZORoXmlNamespace*& item);

  [[nodiscard]] std::string AsString() const { return Content(); }
  // Throws EConvertError when the content is not a decimal integer.
  [[nodiscard]] int AsInteger() const;
  // "." as decimal separator; throws EConvertError for other text.
  [[nodiscard]] double AsDouble() const;
  // The content parsed as a date-time text of the given format; raises
  // EConvertError for text that is no date-time.
  [[nodiscard]] vx::TDateTime AsDateTime(const std::string& Format) const;
  [[nodiscard]] vx::TDateTime AsDate(const std::string& Format) const { return AsDateTime(Format); }
  [[nodiscard]] vx::TDateTime AsTime(const std::string& Format) const { return AsDateTime(Format); }

 private:
  friend class TZORoXmlDocument;
  friend class TZORoXMLNodeList;
  friend class TZORoXMLNamespaceList;
  friend class TZORoXmlAttribute;
  friend class TZORoXmlNamespace;

  void Espelhar();
  void Vincular(TZORoXmlDocument* doc);
  void Soltar() { solto_ = true; }

  TZORoXmlDocument* doc_;
  std::shared_ptr<_xmlDoc> docVivo_;  // keeps a detached node's document alive
  _xmlNode* node_;
  bool solto_ = false;  // the libxml2 node is freed by an ancestor, not by this object
  bool floatIsIntString_ = false;
  TZORoXMLNamespaceList namespaces_;
  TZORoXMLNodeList childrens_;
  TZORoXMLAttributeList attributes_;
  TZORoXMLNodeListEnumerator enumFilhos_;
  TZORoXMLAttributeListEnumerator enumAtributos_;
  TZORoXMLNamespaceListEnumerator enumNamespaces_;
};

}  // namespace dfe
