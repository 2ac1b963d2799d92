/*
 * Builds, loads and saves an XML document held as a libxml2 document plus one object for its root
 * element. New nodes start detached and enter the tree through SetRoot or a node's AppendChild.
 * The loaders parse into a separate document and hand it to Substituir, which swaps it in. The
 * libxml2 document is shared by reference count with the node objects, so it lives until the last
 * of them lets go.
 */
#include "dfe/xml/TZORoXmlDocument.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/LibXml.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

using libxml::X;

namespace {

// LiberarDoc runs as the deleter once the last copy of the handle is gone, including the copies
// that nodes keep.
std::shared_ptr<_xmlDoc> Compartilhar(xmlDoc* d) { return std::shared_ptr<_xmlDoc>(d, libxml::LiberarDoc()); }

}  // namespace

TZORoXmlDocument::TZORoXmlDocument(const std::string& AName, const std::string& ANamespace,
                                   const std::string& APrefix) {
  libxml::Garantir();
  xmlDoc* d = xmlNewDoc(X("1.0"));
  if (d == nullptr) throw EZORoXmlException(libxml::UltimoErro());
  doc_ = Compartilhar(d);
  if (!AName.empty()) {
    TZORoXmlNode* raiz = SetRoot(CreateElement(AName));
    if (!ANamespace.empty()) raiz->SetNamespace(ANamespace, APrefix);
  }
}

TZORoXmlDocument::~TZORoXmlDocument() {
  // The root's libxml2 node goes first, the document (when no detached node
  // still holds it) last.
  xmlRootElement_.reset();
}

std::unique_ptr<TZORoXmlNode> TZORoXmlDocument::CreateElement(const std::string& AName,
                                                              const std::string& ANamespace,
                                                              const std::string& APrefix) {
  libxml::NodePtr no(xmlNewDocNode(doc_.get(), nullptr, X(AName), nullptr));
  // The node constructor can throw and then leaves the libxml2 node to its caller, so the guard
  // lets go only after the object exists.
  auto obj = std::make_unique<TZORoXmlNode>(this, no.get());
  no.release();
  if (!ANamespace.empty()) obj->SetNamespace(ANamespace, APrefix);
  return obj;
}

std::unique_ptr<TZORoXmlNode> TZORoXmlDocument::CreateCDATA(const std::string& AContent) {
  const std::string valido = RemoverCaracteresInvalidosXml(AContent);
  libxml::NodePtr no(xmlNewCDataBlock(doc_.get(), X(valido), static_cast<int>(valido.size())));
  auto obj = std::make_unique<TZORoXmlNode>(this, no.get());
  no.release();
  return obj;
}

void TZORoXmlDocument::Clear() { xmlRootElement_.reset(); }

TZORoXmlNode* TZORoXmlDocument::SetRoot(std::unique_ptr<TZORoXmlNode> ANode) {
  // The old root object unlinks and frees its own libxml2 node, so this comes before the new root
  // is linked. A null ANode therefore leaves the document with no root.
  xmlRootElement_.reset();
  if (!ANode || ANode->xmlNode() == nullptr) return nullptr;
  xmlDocSetRootElement(doc_.get(), ANode->xmlNode());
  ANode->Vincular(this);
  xmlRootElement_ = std::move(ANode);
  return xmlRootElement_.get();
}

std::string TZORoXmlDocument::Xml() const {
  return libxml::Serializar(doc_.get(), nullptr, static_cast<int>(saveOptions_));
}

std::string TZORoXmlDocument::Name() const { return doc_->name != nullptr ? doc_->name : ""; }

void TZORoXmlDocument::SaveToFile(const std::string& AFilename) const {
  const std::string bytes = Xml();
  std::ofstream out(AFilename, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the single check below catches a failed open, write or flush
  // alike.
  out.close();
  if (!out) throw EZORoXmlException("Não foi possível gravar o arquivo \"" + AFilename + "\"");
}

void TZORoXmlDocument::SaveToStream(std::ostream& AStream) const {
  const std::string bytes = Xml();
  AStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TZORoXmlDocument::LoadFromXml(const std::string& AXmlDocument) {
  // Parsing ends before Substituir touches any member, so an exception thrown here leaves the
  // current tree alone.
  libxml::DocPtr novo = libxml::LerMemoria(AXmlDocument);
  Substituir(novo.release());
}

void TZORoXmlDocument::LoadFromFile(const std::string& AFilename) {
  libxml::DocPtr novo = libxml::LerArquivo(AFilename);
  Substituir(novo.release());
}

void TZORoXmlDocument::LoadFromStream(std::istream& AStream) {
  std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  LoadFromXml(bytes);
}

void TZORoXmlDocument::Substituir(_xmlDoc* novo) {
  // Takes ownership at once, so the new document is freed if a later step throws. The old root
  // goes next, while doc_ still refers to the document its nodes belong to.
  auto handle = Compartilhar(novo);
  xmlRootElement_.reset();
  doc_ = std::move(handle);
  xmlNode* raiz = xmlDocGetRootElement(doc_.get());
  if (raiz == nullptr) throw EZORoXmlException(libxml::UltimoErro());
  xmlRootElement_ = std::make_unique<TZORoXmlNode>(this, raiz);
}

}  // namespace dfe
