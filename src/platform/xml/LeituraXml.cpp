#include "platform/xml/LeituraXml.h"

#include "platform/xml/VarreduraXml.h"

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
  // The first error: the parser goes on after it and reports what follows
  // from it ("Extra content at the end of the document"), which names the
  // consequence rather than the fault.
  bool comErro = false;
  LeituraXml::Falha primeiro;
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

// Every error of the parse, through the context (its user data); the options
// keep libxml2 from printing them. Only a fatal one ends the parse's hope of
// a document.
#if LIBXML_VERSION >= 21200
using PonteiroErro = const xmlError*;
#else
using PonteiroErro = xmlError*;
#endif
void Erro(void* dados, PonteiroErro erro) {
  if (dados == nullptr || erro == nullptr) return;
  Estado& e = EstadoDe(dados);
  if (e.comErro || erro->level != XML_ERR_FATAL) return;
  e.comErro = true;
  e.primeiro.codigo = erro->code;
  e.primeiro.linha = erro->line;
  e.primeiro.mensagem = erro->message != nullptr ? erro->message : "";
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
  // Before libxml2's own work: what it does with many attributes on one tag
  // grows with their square, long before the nodes below are counted.
  if (const auto recusa = VarreduraXml::Verificar(bytes, {kMaximoAtributos, kMaximoNamespaces})) {
    falha.mensagem = recusa->motivo;
    falha.linha = recusa->linha;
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
  ctxt->sax->serror = Erro;
  ctxt->userData = ctxt.get();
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
    if (estado.comErro) {
      falha = estado.primeiro;
    } else {
      falha.codigo = ctxt->lastError.code;
      falha.linha = ctxt->lastError.line;
      falha.mensagem = ctxt->lastError.message != nullptr ? ctxt->lastError.message : "";
    }
    while (!falha.mensagem.empty() && (falha.mensagem.back() == '\n' || falha.mensagem.back() == '\r'))
      falha.mensagem.pop_back();
    if (falha.mensagem.empty()) falha.mensagem = "Erro desconhecido do libxml2.";
    return nullptr;
  }
  return doc;
}

std::string LeituraXml::Descricao(const Falha& falha) {
  if (falha.codigo == 0) return falha.mensagem.empty() ? std::string("erro desconhecido na leitura do XML") : falha.mensagem;
  // libxml2's error codes (xmlParserErrors) by what went wrong, in ranges.
  struct Faixa {
    int de, ate;
    const char* texto;
  };
  static constexpr Faixa kFaixas[] = {
      // libxml2 2.9 reports its depth and lookup limits as internal errors.
      {XML_ERR_INTERNAL_ERROR, XML_ERR_NO_MEMORY, "o documento passa dos limites de leitura (aninhamento ou tamanho)"},
      {XML_ERR_DOCUMENT_START, XML_ERR_DOCUMENT_EMPTY, "o texto não tem um elemento XML"},
      {XML_ERR_DOCUMENT_END, XML_ERR_DOCUMENT_END, "há conteúdo depois do fim do documento"},
      {XML_ERR_INVALID_HEX_CHARREF, XML_ERR_CHARREF_IN_DTD, "caractere inválido ou codificação diferente da declarada"},
      {XML_ERR_ENTITYREF_AT_EOF, XML_ERR_ENTITY_IS_PARAMETER, "referência de entidade inválida"},
      {XML_ERR_UNKNOWN_ENCODING, XML_ERR_UNSUPPORTED_ENCODING, "caractere inválido ou codificação diferente da declarada"},
      {XML_ERR_STRING_NOT_STARTED, XML_ERR_NS_DECL_ERROR, "atributo malformado"},
      {XML_ERR_ENTITY_NOT_STARTED, XML_ERR_ENTITY_NOT_FINISHED, "referência de entidade inválida"},
      {XML_ERR_LT_IN_ATTRIBUTE, XML_ERR_LITERAL_NOT_FINISHED, "atributo malformado"},
      {XML_ERR_COMMENT_NOT_FINISHED, XML_ERR_PI_NOT_FINISHED, "comentário ou instrução de processamento malformado"},
      {XML_ERR_NOTATION_NOT_STARTED, XML_ERR_ELEMCONTENT_NOT_FINISHED, "declaração de tipo de documento malformada"},
      {XML_ERR_XMLDECL_NOT_STARTED, XML_ERR_XMLDECL_NOT_FINISHED, "declaração XML malformada"},
      {XML_ERR_CONDSEC_NOT_STARTED, XML_ERR_DOCTYPE_NOT_FINISHED, "declaração de tipo de documento malformada"},
      {XML_ERR_MISPLACED_CDATA_END, XML_ERR_CDATA_NOT_FINISHED, "seção CDATA malformada"},
      {XML_ERR_RESERVED_XML_NAME, XML_ERR_LTSLASH_REQUIRED, "marcação incompleta ou elemento fechado fora de ordem"},
      {XML_ERR_EQUAL_REQUIRED, XML_ERR_EQUAL_REQUIRED, "atributo malformado"},
      {XML_ERR_TAG_NAME_MISMATCH, XML_ERR_TAG_NOT_FINISHED, "marcação incompleta ou elemento fechado fora de ordem"},
      {XML_ERR_STANDALONE_VALUE, XML_ERR_STANDALONE_VALUE, "declaração XML malformada"},
      {XML_ERR_ENCODING_NAME, XML_ERR_ENCODING_NAME, "caractere inválido ou codificação diferente da declarada"},
      {XML_ERR_HYPHEN_IN_COMMENT, XML_ERR_HYPHEN_IN_COMMENT, "comentário ou instrução de processamento malformado"},
      {XML_ERR_INVALID_ENCODING, XML_ERR_INVALID_ENCODING, "caractere inválido ou codificação diferente da declarada"},
      {XML_ERR_VALUE_REQUIRED, XML_ERR_VALUE_REQUIRED, "atributo malformado"},
      {XML_ERR_NOT_WELL_BALANCED, XML_ERR_EXTRA_CONTENT, "há conteúdo depois do fim do documento"},
      {XML_ERR_ENTITY_CHAR_ERROR, XML_ERR_ENTITY_BOUNDARY, "referência de entidade inválida"},
      {XML_ERR_VERSION_MISSING, XML_ERR_VERSION_MISSING, "declaração XML malformada"},
      {XML_ERR_MISSING_ENCODING, XML_ERR_MISSING_ENCODING, "caractere inválido ou codificação diferente da declarada"},
      {XML_ERR_ENTITY_PROCESSING, XML_ERR_ENTITY_PROCESSING, "referência de entidade inválida"},
      {XML_ERR_UNKNOWN_VERSION, XML_ERR_VERSION_MISMATCH, "declaração XML malformada"},
      {XML_ERR_NAME_TOO_LONG, XML_ERR_NAME_TOO_LONG, "o documento passa dos limites de leitura (aninhamento ou tamanho)"},
      {XML_NS_ERR_XML_NAMESPACE, XML_NS_ERR_XML_NAMESPACE + 99, "prefixo de namespace não declarado ou malformado"},
  };
  std::string texto = "XML malformado (erro " + std::to_string(falha.codigo) + ")";
  for (const Faixa& f : kFaixas)
    if (falha.codigo >= f.de && falha.codigo <= f.ate) {
      texto = f.texto;
      break;
    }
  if (falha.linha > 0) texto += " (linha " + std::to_string(falha.linha) + ")";
  return texto;
}

}  // namespace platform::xml
