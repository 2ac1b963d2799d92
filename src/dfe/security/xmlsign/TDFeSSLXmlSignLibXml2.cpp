#include "dfe/security/xmlsign/TDFeSSLXmlSignLibXml2.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <sstream>
#include <vector>

#include "dfe/core/AssinaturaDocumento.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/base/TDFeSSLBase.h"
#include "dfe/security/xmlsign/CacheSchemas.h"
#include "dfe/security/xmlsign/CanonicalizacaoXml.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/AlgoritmosAssinatura.h"
#include "dfe/xml/XmlHtml.h"
#include "platform/crypto/Encoding.h"
#include "platform/xml/LeituraXml.h"

namespace dfe {

namespace {

using assinatura::kC14NExclusivo;
using assinatura::kNamespaceDSig;
using assinatura::kSha1;
using assinatura::kSha256;
using assinatura::kSha512;
constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
struct LiberarDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberarDoc>;
struct LiberarValidCtxt {
  void operator()(xmlSchemaValidCtxt* c) const { xmlSchemaFreeValidCtxt(c); }
};
struct LiberarSave {
  void operator()(xmlSaveCtxt* c) const { xmlSaveClose(c); }
};
struct LiberarBuffer {
  void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};

std::string ParteLocal(const std::string& nome) {
  const size_t p = nome.find(':');
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

std::string DescricaoUltimoErroLibXml2(const std::string& prefixo) {
  const xmlError* e = xmlGetLastError();
  if (!e || e->code == 0) return prefixo;
  return prefixo + CacheSchemas::DescreverErro(e);
}

// Every parse goes through the platform reader: no network, no DTD (so no
// entity and no ID attribute can be declared by the document itself). erro
// gets " --> code - message" when no document results.
DocPtr Ler(const std::string& texto, std::string& erro) {
  platform::xml::LeituraXml::Falha falha;
  platform::xml::DocumentoPtr doc = platform::xml::LeituraXml::Ler(texto, falha);
  if (!doc)
    erro = " --> " + (falha.codigo != 0 ? std::to_string(falha.codigo) + " - " : std::string()) + falha.mensagem;
  return DocPtr(doc.release());
}

// The only element child of pai named nome; null when there is none or more
// than one (a reader could then take either).
xmlNode* FilhoUnico(xmlNode* pai, const std::string& nome) {
  xmlNode* achado = nullptr;
  for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || nome != reinterpret_cast<const char*>(c->name)) continue;
    if (achado) return nullptr;
    achado = c;
  }
  return achado;
}

// The element named local that the document's readers read: the root itself
// when it has that name, else the root's own child of that name or, in a
// processing wrapper (document plus authority's reply), the wrapped document's
// own child. Null when it is not there exactly once.
xmlNode* ElementoLido(xmlNode* raiz, const std::string& local) {
  if (!raiz) return nullptr;
  if (local.empty() || local == reinterpret_cast<const char*>(raiz->name)) return raiz;
  static const std::pair<const char*, const char*> kEnvelopes[] = {
      {"cteProc", "CTe"},         {"cteOSProc", "CTeOS"},         {"GTVeProc", "GTVe"},
      {"cteSimpProc", "CTeSimp"}, {"procEventoCTe", "eventoCTe"}, {"procInutCTe", "inutCTe"},
      // The processed voiding this program writes names its root so.
      {"ProcInutCTe", "inutCTe"},
      // The authorised NF-e a carrier imports.
      {"nfeProc", "NFe"},
  };
  xmlNode* documento = raiz;
  for (const auto& [envelope, interno] : kEnvelopes)
    if (std::string(envelope) == reinterpret_cast<const char*>(raiz->name)) documento = FilhoUnico(raiz, interno);
  return FilhoUnico(documento, local);
}

// Every element of the tree under n carrying the attribute atributo (no
// namespace) with the value id.
void ElementosComId(xmlNode* n, const std::string& id, std::vector<xmlNode*>& achados,
                    const std::string& atributo = "Id") {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* a = n->properties; a; a = a->next) {
      if (a->ns || atributo != reinterpret_cast<const char*>(a->name)) continue;
      xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
      if (v && id == reinterpret_cast<const char*>(v)) achados.push_back(n);
      if (v) xmlFree(v);
    }
    ElementosComId(n->children, id, achados, atributo);
  }
}

// The first element child of pai, null when pai has none.
xmlNode* PrimeiroElemento(xmlNode* pai) {
  for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

// The signature's parts are taken at their own places only (a Reference or a
// DigestValue tucked into an Object of the signature is never read).
xmlNode* FilhoDSig(xmlNode* pai, const char* nome) {
  for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
    if (TDFeSSLXmlSignLibXml2::EhNoProcurado(c, nome, kNamespaceDSig)) return c;
  return nullptr;
}

int ContarFilhosDSig(xmlNode* pai, const char* nome) {
  int n = 0;
  for (xmlNode* c = pai ? pai->children : nullptr; c; c = c->next)
    if (TDFeSSLXmlSignLibXml2::EhNoProcurado(c, nome, kNamespaceDSig)) ++n;
  return n;
}

std::string ConteudoNo(xmlNode* no) {
  if (!no) return "";
  xmlChar* c = xmlNodeGetContent(no);
  std::string r = c ? reinterpret_cast<const char*>(c) : "";
  if (c) xmlFree(c);
  return r;
}

std::string Atributo(xmlNode* no, const char* nome) {
  if (!no) return "";
  xmlChar* v = xmlGetProp(no, reinterpret_cast<const xmlChar*>(nome));
  std::string r = v ? reinterpret_cast<const char*>(v) : "";
  if (v) xmlFree(v);
  return r;
}

// The element of the signature group, appended as the last child of the
// document element (or of docElement when named). The group's text is parsed
// once per shape and copied for every document; an Id that is not plain
// letters and digits goes into the text as before and is parsed with it.
xmlNode* InserirAssinatura(xmlDoc* doc, const std::string& modelo, const std::string& docElement,
                           const std::string& uri, std::shared_ptr<xmlDoc>& molde, std::string& textoMolde) {
  xmlNode* raiz = xmlDocGetRootElement(doc);
  xmlNode* pai = raiz;
  const std::string local = ParteLocal(docElement);
  if (!local.empty()) pai = TDFeSSLXmlSignLibXml2::LocalizarNo(raiz, local);
  if (!pai) throw EZORoDFeException("Nenhum elemento encontrado");
  std::string erro;
  DocPtr avulso;
  xmlDoc* origem = nullptr;
  if (uri.empty()) {
    avulso = Ler(modelo, erro);
    origem = avulso.get();
  } else {
    if (!molde || textoMolde != modelo) {
      DocPtr lido = Ler(modelo, erro);
      if (!lido) throw EZORoDFeException("Nenhum elemento encontrado");
      molde = std::shared_ptr<xmlDoc>(lido.release(), xmlFreeDoc);
      textoMolde = modelo;
    }
    origem = molde.get();
  }
  if (!origem || !xmlDocGetRootElement(origem)) throw EZORoDFeException("Nenhum elemento encontrado");
  xmlNode* copia = xmlDocCopyNode(xmlDocGetRootElement(origem), doc, 1);
  if (!copia) throw EZORoDFeException("Nenhum elemento encontrado");
  xmlNode* assinatura = xmlAddChild(pai, copia);
  if (!uri.empty()) {
    xmlNode* reference = TDFeSSLXmlSignLibXml2::LocalizarNo(assinatura, "Reference");
    if (!reference || !xmlSetProp(reference, BAD_CAST "URI", reinterpret_cast<const xmlChar*>(uri.c_str())))
      throw EZORoDFeException("Nenhum elemento encontrado");
  }
  return assinatura;
}

void DefinirConteudo(xmlNode* assinatura, const char* nome, const std::string& valor, const char* erro) {
  xmlNode* no = TDFeSSLXmlSignLibXml2::LocalizarNo(assinatura, nome);
  if (!no || no == assinatura) throw EZORoDFeException(erro);
  xmlNodeSetContent(no, reinterpret_cast<const xmlChar*>(valor.c_str()));
}

int AcrescentarTexto(void* destino, const char* bytes, int n) {
  static_cast<std::string*>(destino)->append(bytes, static_cast<size_t>(n));
  return n;
}

// Whole document without line breaks between the top-level nodes, empty
// elements as start and end tag pairs, with or without the UTF-8 declaration,
// written straight into the text returned.
std::string Serializar(xmlDoc* doc, bool comDeclaracao) {
  std::string r;
  r.reserve(8192);
  if (comDeclaracao) r = kDeclaracaoUTF8;
  {
    std::unique_ptr<xmlSaveCtxt, LiberarSave> ctxt(
        xmlSaveToIO(AcrescentarTexto, nullptr, &r, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY));
    if (!ctxt) throw EZORoDFeException("Erro ao gravar o XML assinado");
    for (xmlNode* n = doc->children; n; n = n->next)
      if (xmlSaveTree(ctxt.get(), n) < 0) throw EZORoDFeException("Erro ao gravar o XML assinado");
  }
  return r;
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSLBase& ssl) : TDFeSSLXmlSignClass(ssl) {}

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
  if (FLibXml2Inicializada) return;
  // No process-wide parser or serialiser switch is changed: every call passes
  // its own options, so other users of libxml2 are not affected.
  xmlInitParser();
  FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(std::string& signatureNode, std::string& selectionNamespaces) {
  signatureNode = "Signature";
  selectionNamespaces = kNamespaceDSig;
}

bool TDFeSSLXmlSignLibXml2::EhNoProcurado(xmlNode* node, const std::string& nome, const std::string& ns) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  if (nome != reinterpret_cast<const char*>(node->name)) return false;
  if (ns.empty()) return true;
  return node->ns && node->ns->href && ns == reinterpret_cast<const char*>(node->ns->href);
}

xmlNode* TDFeSSLXmlSignLibXml2::LocalizarNo(xmlNode* inicio, const std::string& nome, const std::string& ns) {
  if (!inicio) return nullptr;
  const bool vazio = nome.find_first_not_of(" \t\r\n") == std::string::npos;
  if (vazio || EhNoProcurado(inicio, nome, ns)) return inicio;
  for (xmlNode* f = inicio->children; f; f = f->next) {
    if (f->type != XML_ELEMENT_NODE) continue;
    if (xmlNode* r = LocalizarNo(f, nome, ns)) return r;
  }
  return nullptr;
}

xmlNode* TDFeSSLXmlSignLibXml2::LocalizarAssinatura(xmlDoc* doc, std::string signatureNode,
                                                    std::string selectionNamespaces, const std::string& infElement) {
  AjustarNoAssinatura(signatureNode, selectionNamespaces);
  xmlNode* raiz = xmlDocGetRootElement(doc);
  if (!raiz) return nullptr;
  const std::string local = ParteLocal(infElement);
  // The element readers read comes first, so a copy placed before it (or
  // wrapped elsewhere) does not decide which signature is taken.
  xmlNode* info = local.empty() ? nullptr : ElementoLido(raiz, local);
  if (!info && !local.empty()) info = LocalizarNo(raiz, local);
  if (info && info->parent && info->parent->type == XML_ELEMENT_NODE && info->parent->name &&
      *info->parent->name) {
    for (xmlNode* n = info->parent->last; n && n != info; n = n->prev)
      if (EhNoProcurado(n, signatureNode, selectionNamespaces)) return n;
  }
  if (info) {
    for (xmlNode* n = info->next; n; n = n->next)
      if (EhNoProcurado(n, signatureNode, selectionNamespaces)) return n;
  }
  if (EhNoProcurado(raiz->last, signatureNode, selectionNamespaces)) return raiz->last;
  for (xmlNode* n = raiz->next; n; n = n->next)
    if (EhNoProcurado(n, signatureNode, selectionNamespaces)) return n;
  return nullptr;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& conteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string& signatureNode,
                                           const std::string& selectionNamespaces, const std::string& idSignature,
                                           const std::string& idAttr, const std::string& idSignatureValue) {
  InicializarLibXml2();
  const bool declaradoUTF8 = XmlDeclaradoUTF8(conteudoXML);
  std::string texto = declaradoUTF8 ? conteudoXML : kDeclaracaoUTF8 + RemoverDeclaracaoXml(conteudoXML);
  // Line breaks go before anything is digested: removing them from the
  // signed output would change the signed bytes.
  texto = NormalizarQuebrasDeLinha(texto, "");
  const std::string id = ObterValorAtributoId(texto, docElement, idAttr);

  std::string erroLeitura;
  DocPtr doc = Ler(texto, erroLeitura);
  if (!doc) throw EZORoDFeException("Erro: Falha ao interpretar o XML \"xmlParseDoc\"" + erroLeitura);
  return AssinarLido(doc.get(), id, declaradoUTF8, docElement, infElement, signatureNode, selectionNamespaces,
                     idSignature, idAttr, idSignatureValue);
}

// What signing a writer's tree in place changes on it, put back as it was when
// the signing ends, by its result or by an error: the elements' namespaces set
// as their text's reading would set them, the document's declared encoding,
// the old signature taken out (relinked at its place) and the new one added
// (freed). The objects mirroring the tree keep pointing at live nodes.
class AlteracoesArvore {
 public:
  explicit AlteracoesArvore(xmlDoc* doc) : doc_(doc), codificacao_(doc->encoding) {}
  AlteracoesArvore(const AlteracoesArvore&) = delete;
  AlteracoesArvore& operator=(const AlteracoesArvore&) = delete;
  ~AlteracoesArvore() {
    if (nova_) {
      xmlUnlinkNode(nova_);
      xmlFreeNode(nova_);
    }
    if (antiga_) {
      antiga_->parent = pai_;
      antiga_->prev = anterior_;
      antiga_->next = seguinte_;
      if (anterior_) anterior_->next = antiga_;
      else pai_->children = antiga_;
      if (seguinte_) seguinte_->prev = antiga_;
      else pai_->last = antiga_;
    }
    for (auto it = namespaces_.rbegin(); it != namespaces_.rend(); ++it) it->first->ns = it->second;
    if (doc_->encoding != codificacao_) {
      xmlFree(const_cast<xmlChar*>(doc_->encoding));
      doc_->encoding = codificacao_;
    }
  }
  void Namespace(xmlNode* n, xmlNs* ns) {
    if (n->ns == ns) return;
    namespaces_.emplace_back(n, n->ns);
    n->ns = ns;
  }
  void TirarAntiga(xmlNode* antiga) {
    antiga_ = antiga;
    pai_ = antiga->parent;
    anterior_ = antiga->prev;
    seguinte_ = antiga->next;
    xmlUnlinkNode(antiga);
  }
  void Nova(xmlNode* nova) { nova_ = nova; }
  void Reservar(size_t n) { namespaces_.reserve(n); }

 private:
  xmlDoc* doc_;
  const xmlChar* codificacao_;
  std::vector<std::pair<xmlNode*, xmlNs*>> namespaces_;
  xmlNode* antiga_ = nullptr;
  xmlNode* pai_ = nullptr;
  xmlNode* anterior_ = nullptr;
  xmlNode* seguinte_ = nullptr;
  xmlNode* nova_ = nullptr;
};

namespace {

// True when no name, prefix, namespace or value of the element's start tag
// before the attribute parada holds "Id": the text's first "Id=" is then past them.
bool SemIdAntes(xmlNode* no, xmlAttr* parada) {
  auto tem = [](const xmlChar* t) { return t && std::string_view(reinterpret_cast<const char*>(t)).find("Id") != std::string_view::npos; };
  if (tem(no->name) || (no->ns && tem(no->ns->prefix))) return false;
  for (xmlNs* ns = no->nsDef; ns; ns = ns->next)
    if (tem(ns->prefix) || tem(ns->href)) return false;
  for (xmlAttr* a = no->properties; a && a != parada; a = a->next) {
    if (tem(a->name) || (a->ns && tem(a->ns->prefix))) return false;
    for (xmlNode* v = a->children; v; v = v->next)
      if (tem(v->content)) return false;
  }
  return true;
}

// True when the tree reads back from its text as it is: elements, attributes
// and text only, valid UTF-8, no line break in a text (the text's line breaks
// are taken out before signing), names without prefixes. Each element gets
// the namespace its text gives it when read: the default one in scope (a
// writer declares it on an element without giving it to the element's name).
bool PrepararComoTexto(xmlNode* n, AlteracoesArvore& alteracoes) {
  for (; n; n = n->next) {
    if (n->type == XML_TEXT_NODE) {
      if (!n->content || xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>("textnoenc")) || xmlCheckUTF8(n->content) == 0) return false;
      if (std::strpbrk(reinterpret_cast<const char*>(n->content), "\r\n")) return false;
      continue;
    }
    if (n->type != XML_ELEMENT_NODE || !n->name || std::strchr(reinterpret_cast<const char*>(n->name), ':'))
      return false;
    xmlNs* padrao = xmlSearchNs(n->doc, n, nullptr);
    if (n->ns && (n->ns->prefix || !padrao || !xmlStrEqual(n->ns->href, padrao->href))) return false;
    alteracoes.Namespace(n, padrao);
    for (xmlAttr* a = n->properties; a; a = a->next) {
      if (a->ns || !a->name || std::strchr(reinterpret_cast<const char*>(a->name), ':') ||
          std::string_view(reinterpret_cast<const char*>(a->name)).rfind("xmlns", 0) == 0)
        return false;
      for (xmlNode* v = a->children; v; v = v->next)
        if (v->type != XML_TEXT_NODE || !v->content || xmlCheckUTF8(v->content) == 0) return false;
    }
    if (!PrepararComoTexto(n->children, alteracoes)) return false;
  }
  return true;
}

bool SoLetrasEDigitos(const xmlChar* t) {
  if (!t || !*t) return false;
  for (; *t; ++t)
    if (!std::isalnum(*t)) return false;
  return true;
}

}  // namespace

std::optional<std::string> TDFeSSLXmlSignLibXml2::AssinarArvore(xmlDoc* arvore, bool comDeclaracao,
                                                                const std::string& docElement,
                                                                const std::string& infElement) {
  InicializarLibXml2();
  if (!arvore || docElement.empty()) return std::nullopt;
  // Signed in place, without a copy of the tree: everything the signing
  // changes on it is put back before this returns.
  xmlDoc* doc = arvore;
  AlteracoesArvore alteracoes(doc);
  alteracoes.Reservar(256);
  xmlNode* raiz = xmlDocGetRootElement(doc);
  if (!raiz || raiz->prev || raiz->next || !PrepararComoTexto(raiz, alteracoes) ||
      docElement != reinterpret_cast<const char*>(raiz->name))
    return std::nullopt;
  // The Id the text's reading would take: the first "Id=" after "<docElement",
  // which is the first child's own Id attribute when nothing before holds "Id".
  xmlNode* primeiro = raiz->children;
  if (!primeiro || primeiro->type != XML_ELEMENT_NODE) return std::nullopt;
  xmlAttr* atributoId = nullptr;
  for (xmlAttr* a = primeiro->properties; a && !atributoId; a = a->next)
    if (std::string_view(reinterpret_cast<const char*>(a->name)) == "Id") atributoId = a;
  if (!atributoId || !atributoId->children || atributoId->children->next ||
      !SoLetrasEDigitos(atributoId->children->content) || !SemIdAntes(raiz, nullptr) ||
      !SemIdAntes(primeiro, atributoId))
    return std::nullopt;
  const std::string id = reinterpret_cast<const char*>(atributoId->children->content);
  // Written as the text's reading would be: a document declared UTF-8.
  if (!doc->encoding) doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
  return AssinarLido(doc, id, comDeclaracao, docElement, infElement, "", "", "", "", "", &alteracoes);
}

std::string TDFeSSLXmlSignLibXml2::AssinarLido(xmlDoc* documento, const std::string& id, bool comDeclaracao,
                                               const std::string& docElement, const std::string& infElement,
                                               const std::string& signatureNode,
                                               const std::string& selectionNamespaces, const std::string& idSignature,
                                               const std::string& idAttr, const std::string& idSignatureValue,
                                               AlteracoesArvore* alteracoes) {
  xmlDoc* doc = documento;
  if (xmlNode* antiga = LocalizarAssinatura(doc, signatureNode, selectionNamespaces, infElement)) {
    if (alteracoes) {
      alteracoes->TirarAntiga(antiga);
    } else {
      xmlUnlinkNode(antiga);
      xmlFreeNode(antiga);
    }
  }
  const bool exclusivo = FSSL.SSLC14NMode == cmC14N_EXCLUSIVE;
  std::string canonico;
  if (!id.empty()) {
    xmlNode* raiz = xmlDocGetRootElement(doc);
    if (!raiz) throw EZORoDFeException("Erro: Falha ao localizar o nó Raiz");
    const std::string local = ParteLocal(infElement);
    // What is digested is the element the reference names, found by its Id as
    // every checker finds it, never merely the first element of that name.
    std::vector<xmlNode*> comId;
    ElementosComId(raiz, id, comId, idAttr.empty() ? std::string("Id") : idAttr);
    if (comId.size() > 1) throw EZORoDFeException("Erro: O Id \"" + id + "\" se repete no documento");
    xmlNode* alvo = comId.empty() ? nullptr : comId.front();
    if (!local.empty() && (!alvo || local != reinterpret_cast<const char*>(alvo->name)))
      throw EZORoDFeException("Erro: Falha ao localizar o nó de Assinatura");
    canonico = (alvo && alvo != raiz) ? CanonicalizacaoXml::Canonicalizar(doc, alvo, nullptr, exclusivo)
                                      : CanonicalizacaoXml::Canonicalizar(doc, nullptr, nullptr, false);
  } else {
    canonico = CanonicalizacaoXml::Canonicalizar(doc, nullptr, nullptr, false);
  }

  const std::string attrSig = idSignature.empty() ? "" : " Id=\"" + idSignature + "\"";
  const std::string attrValor = idSignatureValue.empty() ? "" : " Id=\"" + idSignatureValue + "\"";
  // A plain Id is set on the copied group, whose text then does not depend on it.
  const std::string uri = SoLetrasEDigitos(reinterpret_cast<const xmlChar*>(id.c_str())) ? "#" + id : std::string();
  const std::string modelo =
      MontarElementoAssinatura(uri.empty() ? id : std::string(), true, attrSig, FSSL.SSLDgst, attrValor, exclusivo);
  xmlNode* assinatura = InserirAssinatura(doc, modelo, docElement, uri, FMolde, FTextoMolde);
  if (alteracoes) alteracoes->Nova(assinatura);

  DefinirConteudo(assinatura, "DigestValue", FSSL.CalcHash(canonico, FSSL.SSLDgst, outBase64, false),
                  "Node DigestValue não encontrado");
  xmlNode* signedInfo = LocalizarNo(assinatura, "SignedInfo");
  if (!signedInfo || signedInfo == assinatura) throw EZORoDFeException("Node SignedInfo não encontrado");
  const std::string infoCanonico = CanonicalizacaoXml::Canonicalizar(doc, signedInfo, nullptr, exclusivo);
  DefinirConteudo(assinatura, "SignatureValue", FSSL.CalcHash(infoCanonico, FSSL.SSLDgst, outBase64, true),
                  "Node SignatureValue não encontrado");
  DefinirConteudo(assinatura, "X509Certificate", FSSL.DadosCertificado().DERBase64,
                  "Node X509Certificate não encontrado");
  return Serializar(doc, comDeclaracao);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                                const std::string& infElement, const std::string& signatureNode,
                                                const std::string& selectionNamespaces, const std::string&,
                                                const std::string&) {
  msgErro.clear();
  InicializarLibXml2();

  std::string erroLeitura;
  DocPtr doc = Ler(conteudoXML, erroLeitura);
  if (!doc) {
    msgErro = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"" + erroLeitura;
    return false;
  }
  xmlNode* raiz = xmlDocGetRootElement(doc.get());
  if (!raiz) {
    msgErro = "Erro: Falha ao localizar o nó Raiz";
    return false;
  }
  const std::string local = ParteLocal(infElement);
  xmlNode* lido = ElementoLido(raiz, local);
  xmlNode* assinatura = LocalizarAssinatura(doc.get(), signatureNode, selectionNamespaces, infElement);
  if (!assinatura) {
    msgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }
  std::unique_ptr<xmlBuffer, LiberarBuffer> buf(xmlBufferCreate());
  xmlNodeDump(buf.get(), doc.get(), assinatura, 0, 0);
  const std::string textoAssinatura(reinterpret_cast<const char*>(xmlBufferContent(buf.get())),
                                    xmlBufferLength(buf.get()));

  // What is checked is read from SignedInfo's own places: the signature value
  // covers SignedInfo and nothing else, so any other Reference proves nothing.
  xmlNode* signedInfo = PrimeiroElemento(assinatura);
  if (!EhNoProcurado(signedInfo, "SignedInfo", kNamespaceDSig) || ContarFilhosDSig(signedInfo, "Reference") != 1) {
    msgErro = "Erro: A assinatura deve ter SignedInfo como primeiro elemento, com uma única Reference";
    return false;
  }
  xmlNode* reference = FilhoDSig(signedInfo, "Reference");
  const std::string uri = Atributo(reference, "URI");
  const std::string digestEsperado =
      platform::crypto::Encoding::FromBase64(ConteudoNo(FilhoDSig(reference, "DigestValue")));
  const TSSLDgst digest = LerAlgoritmoDigest(textoAssinatura);

  // The reference digest follows the document's own DigestMethod.
  TSSLDgst digestReferencia = digest;
  const std::string metodoDigest = Atributo(FilhoDSig(reference, "DigestMethod"), "Algorithm");
  if (metodoDigest == kSha1)
    digestReferencia = dgstSHA1;
  else if (metodoDigest == kSha256)
    digestReferencia = dgstSHA256;
  else if (metodoDigest == kSha512)
    digestReferencia = dgstSHA512;

  const bool exclusivo =
      Atributo(FilhoDSig(signedInfo, "CanonicalizationMethod"), "Algorithm") == assinatura::kC14NExclusivo;
  std::string canonico;
  if (!uri.empty()) {
    // The reference must name, by its Id and alone, the very element the
    // document's readers read; a signed element moved, wrapped or repeated
    // elsewhere proves nothing about the one that is read.
    if (!lido) {
      msgErro = "Erro: O documento deve ter um único \"" + local + "\" em seu lugar";
      return false;
    }
    if (uri[0] != '#' || uri.size() == 1) {
      msgErro = "Erro: URI \"" + uri + "\" da assinatura não se refere a um elemento do documento";
      return false;
    }
    std::vector<xmlNode*> referidos;
    ElementosComId(raiz, uri.substr(1), referidos);
    if (referidos.size() != 1) {
      msgErro = referidos.empty() ? "Erro: Nenhum elemento do documento tem o Id \"" + uri.substr(1) + "\" da assinatura"
                                  : "Erro: O Id \"" + uri.substr(1) + "\" da assinatura se repete no documento";
      return false;
    }
    if (referidos.front() != lido) {
      msgErro = "Erro: A assinatura não se refere ao \"" + local + "\" lido do documento";
      return false;
    }
    canonico = CanonicalizacaoXml::Canonicalizar(doc.get(), lido == raiz ? nullptr : lido, assinatura, exclusivo);
  } else {
    canonico = CanonicalizacaoXml::Canonicalizar(doc.get(), nullptr, assinatura, false);
  }
  if (digestEsperado.empty() || !FSSL.ValidarHash(canonico, digestReferencia, digestEsperado, false)) {
    msgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }

  // The signature is checked with its own certificate apart from the one this
  // component signs with, which stays loaded: reading that one again from its
  // PKCS#12 costs more than the whole check.
  const std::string certificado =
      ConteudoNo(FilhoDSig(FilhoDSig(FilhoDSig(assinatura, "KeyInfo"), "X509Data"), "X509Certificate"));
  const std::string infoCanonico = CanonicalizacaoXml::Canonicalizar(doc.get(), signedInfo, nullptr, exclusivo);
  const std::string valor =
      platform::crypto::Encoding::FromBase64(ConteudoNo(FilhoDSig(assinatura, "SignatureValue")));
  std::istringstream assinado(infoCanonico);
  const std::optional<bool> confere =
      FSSL.SSLCryptClass().ValidarHashComCertificado(certificado, assinado, digest, valor);
  if (!confere) {
    msgErro = "Erro: Falha ao carregar o certificado da assinatura";
    return false;
  }
  if (!*confere) {
    msgErro = "SignatureValue não confere";
    return false;
  }
  return true;
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& conteudoXML, const std::string& arqSchema,
                                    std::string& msgErro) {
  msgErro.clear();
  InicializarLibXml2();
  std::string erroLeitura;
  DocPtr doc = Ler(conteudoXML, erroLeitura);
  if (!doc || !xmlDocGetRootElement(doc.get())) {
    msgErro = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"" + erroLeitura;
    return false;
  }
  auto compilado = CacheSchemas::Obter(arqSchema);
  auto juntar = [](const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) r += (r.empty() ? "" : "\r\n") + l;
    return r;
  };
  if (!compilado.schema) {
    // The description follows the text directly; further errors, one a line.
    msgErro = (compilado.semContexto ? "Error: não foi possivel criar um contexto de validação para o Schema"
                                     : "Erro: Schema inválido") +
              juntar(compilado.erros);
    return false;
  }
  std::unique_ptr<xmlSchemaValidCtxt, LiberarValidCtxt> ctxt(xmlSchemaNewValidCtxt(compilado.schema.get()));
  if (!ctxt) {
    msgErro = DescricaoUltimoErroLibXml2("Erro: Não foi possivel criar um contexto para o Schema");
    return false;
  }
  std::vector<std::string> erros;
  xmlSchemaSetValidStructuredErrors(
      ctxt.get(),
      [](void* dados, xmlErrorPtr erro) {
        static_cast<std::vector<std::string>*>(dados)->push_back(CacheSchemas::DescreverErro(erro));
      },
      &erros);
  const int rc = xmlSchemaValidateDoc(ctxt.get(), doc.get());
  if (rc == 0) return true;
  msgErro = erros.empty() ? "Erro indefinido, ao validar o Documento com o Schema" : juntar(erros);
  return false;
}

}  // namespace dfe
