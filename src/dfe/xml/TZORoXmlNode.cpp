/*
 * Mirrors a libxml2 subtree as objects, each owning lists of its children, attributes and
 * namespaces. The constructor builds the mirror recursively, and later edits change libxml2 first
 * and then the matching list. Freeing works from the top: the object being destroyed frees its
 * whole libxml2 subtree, while those below it have already let go. Every node also holds a handle
 * to the libxml2 document, so a detached node can outlive the document object's own hold on it.
 */
#include "dfe/xml/TZORoXmlNode.h"

#include <charconv>
#include <stdexcept>

#include "dfe/util/Datas.h"
#include "dfe/util/EConvertError.h"
#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/LibXml.h"
#include "dfe/xml/TZORoXmlAttribute.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNamespace.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

using libxml::X;

namespace {

// Strips the four XML whitespace characters from both ends: for " 12\n", a is 1 and b is 2, giving
// the two characters "12". Text of blanks alone gives an empty string.
std::string Aparado(const std::string& s) {
  const char* ws = " \t\r\n";
  size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(ws);
  return s.substr(a, b - a + 1);
}

}  // namespace

TZORoXmlNode::TZORoXmlNode(TZORoXmlDocument* xmlDoc, _xmlNode* xmlNode)
    : doc_(xmlDoc),
      node_(xmlNode),
      namespaces_(this),
      childrens_(this),
      attributes_(this),
      enumFilhos_(&childrens_),
      enumAtributos_(&attributes_),
      enumNamespaces_(&namespaces_) {
  if (xmlDoc == nullptr) throw EZORoXmlException("XmlDocument não pode ser nulo.");
  if (xmlNode == nullptr) throw EZORoXmlException("XmlNode não pode ser nulo.");
  docVivo_ = xmlDoc->Handle();
  try {
    Espelhar();
  } catch (...) {
    // The libxml2 nodes belong to the caller until the object exists.
    solto_ = true;
    // The destructor does not run for a half-built object, but its lists are still destroyed;
    // without this their items would free nodes the caller still owns.
    for (auto& c : childrens_.Itens()) c->Soltar();
    for (auto& a : attributes_.Itens()) a->Soltar();
    for (auto& n : namespaces_.Itens()) n->Soltar();
    throw;
  }
}

TZORoXmlNode::~TZORoXmlNode() {
  // One xmlFreeNode below frees the whole subtree; the objects under this one
  // only let go of their pointers.
  for (auto& c : childrens_.Itens()) c->Soltar();
  for (auto& a : attributes_.Itens()) a->Soltar();
  for (auto& n : namespaces_.Itens()) n->Soltar();
  // The items are destroyed here, already released, so none of them reaches into libxml2 memory
  // that xmlFreeNode is about to free.
  childrens_.Itens().clear();
  attributes_.Itens().clear();
  namespaces_.Itens().clear();
  if (!solto_ && node_ != nullptr) {
    // xmlFreeNode does not detach the node, so the parent and siblings would keep pointing at it
    // without this.
    xmlUnlinkNode(node_);
    xmlFreeNode(node_);
  }
}

// Recursion runs through the constructor: each child object made here mirrors its own children in
// turn. Items are pushed in libxml2's order, so list positions follow document order.
void TZORoXmlNode::Espelhar() {
  const auto tipo = node_->type;
  if (tipo == XML_ELEMENT_NODE) {
    for (xmlNs* ns = node_->nsDef; ns != nullptr; ns = ns->next)
      namespaces_.Itens().push_back(std::make_unique<TZORoXmlNamespace>(this, ns));
    for (xmlAttr* a = node_->properties; a != nullptr; a = a->next)
      attributes_.Itens().push_back(std::make_unique<TZORoXmlAttribute>(this, a));
  }
  // An entity reference's children are the entity's own nodes, shared by every
  // reference: they are never mirrored (nor freed) through the reference.
  if (tipo == XML_ELEMENT_NODE || tipo == XML_DOCUMENT_FRAG_NODE) {
    for (::xmlNode* c = node_->children; c != nullptr; c = c->next)
      childrens_.Itens().push_back(std::make_unique<TZORoXmlNode>(doc_, c));
  }
}

void TZORoXmlNode::Vincular(TZORoXmlDocument* doc) {
  // A subtree is always linked whole, so one already linked to this document
  // as it stands is not walked again (a writer appends each group to its
  // parent, level after level).
  if (doc_ == doc && docVivo_ == doc->Handle()) return;
  doc_ = doc;
  docVivo_ = doc->Handle();
  for (auto& c : childrens_.Itens()) c->Vincular(doc);
}

std::string TZORoXmlNode::Name() const {
  std::string nome = libxml::Texto(node_->name);
  if ((node_->type == XML_ELEMENT_NODE || node_->type == XML_ATTRIBUTE_NODE) && node_->ns != nullptr &&
      node_->ns->prefix != nullptr)
    return libxml::Texto(node_->ns->prefix) + ":" + nome;
  return nome;
}

void TZORoXmlNode::SetName(const std::string& AName) {
  if (AName.empty()) throw EZORoXmlException("O nome do nó não pode ser vazio.");
  // Only the name changes, not the namespace pointer: an element in a namespace with prefix p,
  // renamed to x, then reads as p:x.
  xmlNodeSetName(node_, X(AName));
}

std::string TZORoXmlNode::LocalName() const {
  std::string nome = Name();
  // Works on the joined text, so it also strips a prefix that was written straight into the name:
  // "ns2:infProt" gives "infProt".
  size_t p = nome.find(':');
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

std::string TZORoXmlNode::Content() const {
  // libxml2 allocates this string for the caller, and the smart pointer frees it. For an element
  // it joins the text of all descendants, so <a>1<b>2</b></a> gives "12".
  libxml::TextoPtr t(xmlNodeGetContent(node_));
  return libxml::Texto(t.get());
}

void TZORoXmlNode::SetContent(const std::string& AValor) {
  // libxml2 writes node text as given: a character XML does not allow would
  // reach the output raw and make it ill-formed.
  const std::string AContent = RemoverCaracteresInvalidosXml(AValor);
  static const std::string inicio = "<![CDATA[";
  size_t p = AContent.find(inicio);
  if (p != std::string::npos) {
    const size_t a = p + inicio.size();
    // Searching from the end keeps any earlier "]]>" as part of the text, to be split below.
    const size_t b = AContent.rfind("]]>");
    const std::string dentro = b == std::string::npos || b < a ? std::string() : AContent.substr(a, b - a);
    // A section cannot hold its own end marker: each "]]>" of the text is cut
    // between "]]" and ">" into consecutive sections, which read back as the
    // whole text.
    size_t de = 0;
    // For "x]]>y", fim is 1, so the first section holds "x]]" and de becomes 3; the last section
    // then holds ">y".
    for (size_t fim; (fim = dentro.find("]]>", de)) != std::string::npos; de = fim + 2)
      AppendChild(doc_->CreateCDATA(dentro.substr(de, fim + 2 - de)));
    AppendChild(doc_->CreateCDATA(dentro.substr(de)));
    return;
  }
  // Adds to the content already there instead of replacing it, and the libxml2 text node gets no
  // object in childrens_ at this point.
  xmlNodeAddContentLen(node_, X(AContent), static_cast<int>(AContent.size()));
}

std::string TZORoXmlNode::InnerXml() const {
  std::string r;
  for (TZORoXmlNode* c : childrens_) r += c->OuterXml();
  return r;
}

std::string TZORoXmlNode::OuterXml() const { return libxml::Serializar(node_->doc, node_, 0); }

std::string TZORoXmlNode::OuterXmlAutonomo() const {
  libxml::DocPtr doc(xmlNewDoc(libxml::X("1.0")));
  if (!doc) throw EZORoXmlException(libxml::UltimoErro());
  // Copying into an empty document declares, on the copy, every namespace the
  // element took from outside itself.
  ::xmlNode* copia = xmlDocCopyNode(node_, doc.get(), 1);
  if (copia == nullptr) throw EZORoXmlException(libxml::UltimoErro());
  xmlDocSetRootElement(doc.get(), copia);
  return libxml::Serializar(doc.get(), copia, 0);
}

TZORoXmlNodeType TZORoXmlNode::NodeType() const {
  const int t = static_cast<int>(node_->type);
  // The cast relies on the enum using libxml2's own type numbers; a number outside the range
  // becomes ntUnknown.
  if (t >= ntElement && t <= ntDocbDocument) return static_cast<TZORoXmlNodeType>(t);
  return ntUnknown;
}

TZORoXmlNode* TZORoXmlNode::AddChild(const std::string& AName, const std::string& ANamespace,
                                     const std::string& APrefix) {
  return AppendChild(doc_->CreateElement(AName, ANamespace, APrefix));
}

// Takes ownership of ANode and returns the object that now stands for the content, which may be an
// existing one when libxml2 merges adjacent text. Use the returned pointer, not one saved before
// the call.
TZORoXmlNode* TZORoXmlNode::AppendChild(std::unique_ptr<TZORoXmlNode> ANode) {
  if (!ANode || ANode->node_ == nullptr) return nullptr;
  ::xmlNode* original = ANode->node_;
  ::xmlNode* r = xmlAddChild(node_, original);
  if (r == nullptr) throw EZORoXmlException("Não foi possível adicionar o nó \"" + ANode->Name() + "\".");
  if (r != original) {
    // libxml2 merged the text into a neighbour and freed the node we gave it.
    ANode->node_ = nullptr;
    // Keeps ANode's destructor from freeing the node a second time.
    ANode->solto_ = true;
    // Happens when text is added to a text node, whose own content then grows.
    if (r == node_) return this;
    for (TZORoXmlNode* c : childrens_)
      if (c->node_ == r) return c;
    // The survivor is text written through SetContent, which had no object yet.
    ANode->node_ = r;
    // ANode now stands for the surviving text node and owns it like any other item.
    ANode->solto_ = false;
  }
  ANode->Vincular(doc_);
  childrens_.Itens().push_back(std::move(ANode));
  return childrens_.Itens().back().get();
}

void TZORoXmlNode::ImportXml(const std::string& AXmlString) {
  if (AXmlString.empty()) return;
  // The wrapper element lets the text hold several top-level elements: "<x/><y/>" parses as one
  // document and x and y are appended in that order. An XML declaration cannot appear in
  // AXmlString, as it would no longer come first.
  libxml::DocPtr temp = libxml::LerMemoria("<a>" + AXmlString + "</a>");
  ::xmlNode* raiz = xmlDocGetRootElement(temp.get());
  for (::xmlNode* c = raiz != nullptr ? raiz->children : nullptr; c != nullptr; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    // temp frees its tree on return, so each element is copied into this node's document first.
    libxml::NodePtr copia(xmlDocCopyNode(c, node_->doc, 1));
    if (!copia) throw EZORoXmlException(libxml::UltimoErro());
    auto obj = std::make_unique<TZORoXmlNode>(doc_, copia.get());
    copia.release();
    AppendChild(std::move(obj));
  }
}

void TZORoXmlNode::SetAttribute(const std::string& AName, const std::string& AContent) {
  xmlAttr* a = xmlSetProp(node_, X(AName), X(RemoverCaracteresInvalidosXml(AContent)));
  if (a == nullptr) throw EZORoXmlException("Erro ao adicionar atributo");
  // When the name already existed, xmlSetProp updated that attribute and returned it, so its
  // object is kept and no second one is made for the same pointer.
  for (int i = 0; i < attributes_.Count(); ++i)
    if (attributes_.ItemAt(i)->xmlAttInternal() == a) return;
  attributes_.Itens().push_back(std::make_unique<TZORoXmlAttribute>(this, a));
}

void TZORoXmlNode::SetNamespace(const std::string& AHref, const std::string& APrefix) {
  if (Aparado(AHref).empty()) throw EZORoXmlException("Erro Namespace não pode ser vazio ou nulo");
  // Trimming serves only these tests: a blank prefix means the default namespace, but a non-blank
  // URI or prefix is declared exactly as given.
  const bool semPrefixo = Aparado(APrefix).empty();
  // This only declares the namespace; the node's own ns pointer is not changed here, unlike in
  // TZORoXMLNamespaceList::Add.
  xmlNs* ns = xmlNewNs(node_, X(AHref), semPrefixo ? nullptr : X(APrefix));
  if (ns == nullptr) throw EZORoXmlException("Erro ao adicionar namespace");
  namespaces_.Itens().push_back(std::make_unique<TZORoXmlNamespace>(this, ns));
}

void TZORoXmlNode::SetText(const std::string& AContent) {
  for (TZORoXmlNode* c : childrens_) {
    if (c->NodeType() == ntText) {
      childrens_.Remove(c);
      // Must follow the removal directly, since Remove shifts the very vector this loop is
      // walking.
      break;
    }
  }
  const std::string valido = RemoverCaracteresInvalidosXml(AContent);
  libxml::NodePtr texto(xmlNewDocTextLen(node_->doc, X(valido), static_cast<int>(valido.size())));
  auto obj = std::make_unique<TZORoXmlNode>(doc_, texto.get());
  texto.release();
  // The new text goes after the remaining children: setting "new" on <a>old<b/></a> gives
  // <a><b/>new</a>.
  AppendChild(std::move(obj));
}

// The position lives in the node, so a walk left halfway resumes there on the next call. With two
// children the calls give true, true, false, and then the first child again.
bool TZORoXmlNode::GetNextChild(TZORoXmlNode*& item) {
  item = enumFilhos_.MoveNext() ? enumFilhos_.Current() : nullptr;
  return item != nullptr;
}

bool TZORoXmlNode::GetNextAttribute(TZORoXmlAttribute*& item) {
  item = enumAtributos_.MoveNext() ? enumAtributos_.Current() : nullptr;
  return item != nullptr;
}

bool TZORoXmlNode::GetNextNamespace(TZORoXmlNamespace*& item) {
  item = enumNamespaces_.MoveNext() ? enumNamespaces_.Current() : nullptr;
  return item != nullptr;
}

int TZORoXmlNode::AsInteger() const {
  const std::string t = Aparado(Content());
  int v = 0;
  const char* ini = t.data();
  // std::from_chars takes a minus sign but rejects a plus, so "+7" is read from the 7.
  if (!t.empty() && t[0] == '+') ++ini;
  auto [fim, ec] = std::from_chars(ini, t.data() + t.size(), v);
  // The whole text must be consumed: "12a" stops at the a and throws, as does a number too large
  // for int.
  if (t.empty() || ec != std::errc() || fim != t.data() + t.size())
    throw EConvertError("'" + t + "' não é um valor inteiro válido");
  return v;
}

double TZORoXmlNode::AsDouble() const {
  const std::string t = Aparado(Content());
  double v = 0;
  const char* ini = t.data();
  if (!t.empty() && t[0] == '+') ++ini;
  // Independent of the locale, with a point as decimal separator: "1.5e3" gives 1500, while "1,5"
  // stops at the comma and throws.
  auto [fim, ec] = std::from_chars(ini, t.data() + t.size(), v, std::chars_format::general);
  if (t.empty() || ec != std::errc() || fim != t.data() + t.size())
    throw EConvertError("'" + t + "' não é um valor de ponto flutuante válido");
  return v;
}

vx::TDateTime TZORoXmlNode::AsDateTime(const std::string& Format) const {
  // The content is passed on untrimmed, unlike in the two numeric readers.
  return TextoParaDataHora(Content(), Format);
}

}  // namespace dfe
