#include "platform/xml/LeituraXml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <mutex>
#include <string>

namespace platform::xml {

namespace {

constexpr int kOpcoes = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct LiberarContexto {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// What one parse found, reached through the context's private pointer.
struct Estado {
  bool comDtd = false;
  bool excedeu = false;
  size_t nos = 0;
  size_t maximoNos = 0;
};

Estado& EstadoDe(void* dados) { return *static_cast<Estado*>(static_cast<xmlParserCtxt*>(dados)->_private); }

// Called at "<!DOCTYPE", before an internal subset is parsed: stops the parse
// there and marks the context, so nothing of the DTD is ever read.
void RecusarDtd(void* dados, const xmlChar*, const xmlChar*, const xmlChar*) {
  EstadoDe(dados).comDtd = true;
  xmlStopParser(static_cast<xmlParserCtxt*>(dados));
}

void Contar(void* dados, size_t n) {
  Estado& e = EstadoDe(dados);
  e.nos += n;
  if (e.nos > e.maximoNos && !e.excedeu) {
    e.excedeu = true;
    xmlStopParser(static_cast<xmlParserCtxt*>(dados));
  }
}

// Each attribute is a node with a text child; each namespace declaration a
// record of its own.
void InicioElemento(void* dados, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNamespaces,
                    const xmlChar** namespaces, int nAtributos, int nPadrao, const xmlChar** atributos) {
  Contar(dados, 1 + 2 * static_cast<size_t>(nAtributos) + static_cast<size_t>(nNamespaces));
  if (EstadoDe(dados).excedeu) return;
  xmlSAX2StartElementNs(dados, local, prefixo, uri, nNamespaces, namespaces, nAtributos, nPadrao, atributos);
}

// Text arrives in pieces that libxml2 joins into the node before: only a new
// node counts, so a long text costs one whatever its length.
template <void (*Original)(void*, const xmlChar*, int)>
void Texto(void* dados, const xmlChar* ch, int n) {
  xmlNode* pai = static_cast<xmlParserCtxt*>(dados)->node;
  xmlNode* ultimo = pai != nullptr ? pai->last : nullptr;
  Original(dados, ch, n);
  if (pai != nullptr && pai->last != ultimo) Contar(dados, 1);
}

void Comentario(void* dados, const xmlChar* valor) {
  Contar(dados, 1);
  if (!EstadoDe(dados).excedeu) xmlSAX2Comment(dados, valor);
}

void Instrucao(void* dados, const xmlChar* alvo, const xmlChar* valor) {
  Contar(dados, 1);
  if (!EstadoDe(dados).excedeu) xmlSAX2ProcessingInstruction(dados, alvo, valor);
}

void Referencia(void* dados, const xmlChar* nome) {
  Contar(dados, 1);
  if (!EstadoDe(dados).excedeu) xmlSAX2Reference(dados, nome);
}

void Garantir() {
  static std::once_flag once;
  std::call_once(once, [] {
    LIBXML_TEST_VERSION
    xmlInitParser();
  });
}

}  // namespace

DocumentoPtr LeituraXml::Ler(std::string_view bytes, Falha& falha, size_t maximoNos) {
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
  ctxt->sax->characters = Texto<xmlSAX2Characters>;
  ctxt->sax->ignorableWhitespace = Texto<xmlSAX2Characters>;
  ctxt->sax->cdataBlock = Texto<xmlSAX2CDataBlock>;
  ctxt->sax->startElementNs = InicioElemento;
  ctxt->sax->comment = Comentario;
  ctxt->sax->processingInstruction = Instrucao;
  ctxt->sax->reference = Referencia;
  ctxt->sax->internalSubset = RecusarDtd;
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
  Estado estado;
  estado.maximoNos = maximoNos;
  ctxt->_private = &estado;
  xmlParseDocument(ctxt.get());
  DocumentoPtr doc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  if (estado.comDtd) {
    falha.mensagem = kMensagemDtd;
    return nullptr;
  }
  if (estado.excedeu) {
    falha.mensagem = "Documento com mais de " + std::to_string(maximoNos) + " nós não é aceito";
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
