#include "platform/xml/LeituraXml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <mutex>

namespace platform::xml {

namespace {

constexpr int kOpcoes = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct LiberarContexto {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// Called at "<!DOCTYPE", before an internal subset is parsed: stops the parse
// there and marks the context, so nothing of the DTD is ever read.
void RecusarDtd(void* dados, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxt*>(dados);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

void Garantir() {
  static std::once_flag once;
  std::call_once(once, [] {
    LIBXML_TEST_VERSION
    xmlInitParser();
  });
}

}  // namespace

DocumentoPtr LeituraXml::Ler(std::string_view bytes, Falha& falha) {
  Garantir();
  falha = {};
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    falha.mensagem = "Documento grande demais.";
    return nullptr;
  }
  std::unique_ptr<xmlParserCtxt, LiberarContexto> ctxt(
      xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
  if (!ctxt) {
    const xmlError* e = xmlGetLastError();
    falha.mensagem = e != nullptr && e->message != nullptr ? e->message : "Erro desconhecido do libxml2.";
    return nullptr;
  }
  xmlCtxtUseOptions(ctxt.get(), kOpcoes);
  // A context starts from libxml2's process-wide defaults, which other code may
  // have changed; the options above do not reset all of them.
  ctxt->options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID |
                     XML_PARSE_NOBLANKS | XML_PARSE_XINCLUDE | XML_PARSE_HUGE);
  ctxt->options |= kOpcoes;
  ctxt->keepBlanks = 1;
  ctxt->sax->ignorableWhitespace = xmlSAX2Characters;
  ctxt->sax->internalSubset = RecusarDtd;
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  bool comDtd = false;
  ctxt->_private = &comDtd;
  xmlParseDocument(ctxt.get());
  DocumentoPtr doc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  if (comDtd) {
    falha.mensagem = kMensagemDtd;
    return nullptr;
  }
  if (!ctxt->wellFormed || !doc) {
    falha.codigo = ctxt->lastError.code;
    if (ctxt->lastError.message != nullptr) {
      falha.mensagem = ctxt->lastError.message;
      while (!falha.mensagem.empty() && (falha.mensagem.back() == '\n' || falha.mensagem.back() == '\r'))
        falha.mensagem.pop_back();
    } else {
      falha.mensagem = "Erro desconhecido do libxml2.";
    }
    return nullptr;
  }
  return doc;
}

}  // namespace platform::xml
