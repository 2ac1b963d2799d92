#pragma once
// Internal glue between the object model and libxml2: one-time initialisation,
// owning handles and the safe parse used by every loader. Not for callers
// outside the XML layer.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <memory>
#include <string>
#include <string_view>

namespace dfe::libxml {

// Initialises libxml2 once per process (thread-safe).
void Garantir();

struct LiberarDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct LiberarNode {
  void operator()(xmlNode* n) const { xmlFreeNode(n); }
};
struct LiberarBuffer {
  void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};
struct LiberarParserCtxt {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
struct LiberarTexto {
  void operator()(xmlChar* s) const { xmlFree(s); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberarDoc>;
using NodePtr = std::unique_ptr<xmlNode, LiberarNode>;
using BufferPtr = std::unique_ptr<xmlBuffer, LiberarBuffer>;
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, LiberarParserCtxt>;
using TextoPtr = std::unique_ptr<xmlChar, LiberarTexto>;

// Parses bytes (or the file named) under the rules of platform::xml::LeituraXml:
// no network, entities never substituted, no DTD at all. Throws
// EZORoXmlException with libxml2's message, or ours for a DTD, when no
// document results.
DocPtr LerMemoria(std::string_view texto);
DocPtr LerArquivo(const std::string& caminho);

// libxml2's text -> program text (UTF-8; bytes that are not valid UTF-8 as a
// whole are read as Windows-1252). Null gives "".
std::string Texto(const xmlChar* s);
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The message of libxml2's last error on this thread, or a fallback text.
std::string UltimoErro();

// Serialises a node (the whole document when node is null) with the given
// save options; throws EZORoXmlException when libxml2 reports a failure.
std::string Serializar(xmlDoc* doc, xmlNode* node, int opcoes);

}  // namespace dfe::libxml
