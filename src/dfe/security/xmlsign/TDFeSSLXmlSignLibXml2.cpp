#include "dfe/security/xmlsign/TDFeSSLXmlSignLibXml2.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <vector>

#include "dfe/core/AssinaturaDocumento.h"
#include "dfe/core/EZORoDFeException.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/security/xmlsign/CacheSchemas.h"
#include "dfe/security/xmlsign/CanonicalizacaoXml.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/AlgoritmosAssinatura.h"
#include "dfe/xml/XmlHtml.h"
#include "platform/crypto/Encoding.h"

namespace dfe {

namespace {

using assinatura::kC14NExclusivo;
using assinatura::kNamespaceDSig;
using assinatura::kSha1;
using assinatura::kSha256;
using assinatura::kSha512;
constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// No network, no external DTD, entities left alone: a signed document never
// needs them, and a fiscal document from outside must not make us fetch files.
// Errors are read back from libxml2, not printed.
constexpr int kOpcoesLeitura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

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

DocPtr Ler(const std::string& texto) {
  xmlResetLastError();
  return DocPtr(xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr, kOpcoesLeitura));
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

// The signature group is parsed alone and its element appended as the last
// child of the document element (or of docElement when named).
xmlNode* InserirAssinatura(xmlDoc* doc, const std::string& modelo, const std::string& docElement) {
  DocPtr temp(xmlReadMemory(modelo.data(), static_cast<int>(modelo.size()), nullptr, nullptr, kOpcoesLeitura));
  xmlNode* raiz = xmlDocGetRootElement(doc);
  xmlNode* pai = raiz;
  const std::string local = ParteLocal(docElement);
  if (!local.empty()) pai = TDFeSSLXmlSignLibXml2::LocalizarNo(raiz, local);
  if (!temp || !xmlDocGetRootElement(temp.get()) || !pai) throw EZORoDFeException("Nenhum elemento encontrado");
  xmlNode* copia = xmlDocCopyNode(xmlDocGetRootElement(temp.get()), doc, 1);
  if (!copia) throw EZORoDFeException("Nenhum elemento encontrado");
  return xmlAddChild(pai, copia);
}

void DefinirConteudo(xmlNode* assinatura, const char* nome, const std::string& valor, const char* erro) {
  xmlNode* no = TDFeSSLXmlSignLibXml2::LocalizarNo(assinatura, nome);
  if (!no || no == assinatura) throw EZORoDFeException(erro);
  xmlNodeSetContent(no, reinterpret_cast<const xmlChar*>(valor.c_str()));
}

// Whole document without line breaks between the top-level nodes, empty
// elements as start and end tag pairs, with or without the UTF-8 declaration.
std::string Serializar(xmlDoc* doc, bool comDeclaracao) {
  std::unique_ptr<xmlBuffer, LiberarBuffer> buf(xmlBufferCreate());
  {
    std::unique_ptr<xmlSaveCtxt, LiberarSave> ctxt(
        xmlSaveToBuffer(buf.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY));
    if (!ctxt) throw EZORoDFeException("Erro ao gravar o XML assinado");
    for (xmlNode* n = doc->children; n; n = n->next)
      if (xmlSaveTree(ctxt.get(), n) < 0) throw EZORoDFeException("Erro ao gravar o XML assinado");
  }
  std::string r(reinterpret_cast<const char*>(xmlBufferContent(buf.get())), xmlBufferLength(buf.get()));
  return comDeclaracao ? kDeclaracaoUTF8 + r : r;
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL& ssl) : TDFeSSLXmlSignClass(ssl) {}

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
  xmlNode* info = local.empty() ? nullptr : LocalizarNo(raiz, local);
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

  DocPtr doc = Ler(texto);
  if (!doc) throw EZORoDFeException(DescricaoUltimoErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
  if (xmlNode* antiga = LocalizarAssinatura(doc.get(), signatureNode, selectionNamespaces, infElement)) {
    xmlUnlinkNode(antiga);
    xmlFreeNode(antiga);
  }
  const bool exclusivo = FSSL.SSLC14NMode == cmC14N_EXCLUSIVE;
  std::string canonico;
  if (!id.empty()) {
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    if (!raiz) throw EZORoDFeException("Erro: Falha ao localizar o nó Raiz");
    const std::string local = ParteLocal(infElement);
    xmlNode* alvo = local.empty() ? nullptr : LocalizarNo(raiz, local);
    if (!local.empty() && !alvo) throw EZORoDFeException("Erro: Falha ao localizar o nó de Assinatura");
    canonico = (alvo && alvo != raiz) ? CanonicalizacaoXml::Canonicalizar(doc.get(), alvo, nullptr, exclusivo)
                                      : CanonicalizacaoXml::Canonicalizar(doc.get(), nullptr, nullptr, false);
  } else {
    canonico = CanonicalizacaoXml::Canonicalizar(doc.get(), nullptr, nullptr, false);
  }

  const std::string attrSig = idSignature.empty() ? "" : " Id=\"" + idSignature + "\"";
  const std::string attrValor = idSignatureValue.empty() ? "" : " Id=\"" + idSignatureValue + "\"";
  const std::string modelo = MontarElementoAssinatura(id, true, attrSig, FSSL.SSLDgst, attrValor, exclusivo);
  xmlNode* assinatura = InserirAssinatura(doc.get(), modelo, docElement);

  DefinirConteudo(assinatura, "DigestValue", FSSL.CalcHash(canonico, FSSL.SSLDgst, outBase64, false),
                  "Node DigestValue não encontrado");
  xmlNode* signedInfo = LocalizarNo(assinatura, "SignedInfo");
  if (!signedInfo || signedInfo == assinatura) throw EZORoDFeException("Node SignedInfo não encontrado");
  const std::string infoCanonico = CanonicalizacaoXml::Canonicalizar(doc.get(), signedInfo, nullptr, exclusivo);
  DefinirConteudo(assinatura, "SignatureValue", FSSL.CalcHash(infoCanonico, FSSL.SSLDgst, outBase64, true),
                  "Node SignatureValue não encontrado");
  DefinirConteudo(assinatura, "X509Certificate", FSSL.DadosCertificado().DERBase64,
                  "Node X509Certificate não encontrado");
  return Serializar(doc.get(), declaradoUTF8);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                                const std::string& infElement, const std::string& signatureNode,
                                                const std::string& selectionNamespaces, const std::string&,
                                                const std::string&) {
  msgErro.clear();
  InicializarLibXml2();
  struct Descarregar {
    TDFeSSL& ssl;
    ~Descarregar() {
      try {
        ssl.DescarregarCertificado();
      } catch (...) {
      }
    }
  } descarregar{FSSL};

  DocPtr doc = Ler(conteudoXML);
  if (!doc) {
    msgErro = DescricaoUltimoErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  xmlNode* raiz = xmlDocGetRootElement(doc.get());
  if (!raiz) {
    msgErro = "Erro: Falha ao localizar o nó Raiz";
    return false;
  }
  xmlNode* assinatura = LocalizarAssinatura(doc.get(), signatureNode, selectionNamespaces, infElement);
  if (!assinatura) {
    msgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }
  std::unique_ptr<xmlBuffer, LiberarBuffer> buf(xmlBufferCreate());
  xmlNodeDump(buf.get(), doc.get(), assinatura, 0, 0);
  const std::string textoAssinatura(reinterpret_cast<const char*>(xmlBufferContent(buf.get())),
                                    xmlBufferLength(buf.get()));

  xmlNode* reference = LocalizarNo(assinatura, "Reference", kNamespaceDSig);
  const std::string uri = Atributo(reference, "URI");
  const std::string digestEsperado =
      platform::crypto::Encoding::FromBase64(ConteudoNo(LocalizarNo(assinatura, "DigestValue", kNamespaceDSig)));
  const TSSLDgst digest = LerAlgoritmoDigest(textoAssinatura);

  // The reference digest follows the document's own DigestMethod.
  TSSLDgst digestReferencia = digest;
  const std::string metodoDigest = Atributo(LocalizarNo(assinatura, "DigestMethod", kNamespaceDSig), "Algorithm");
  if (metodoDigest == kSha1)
    digestReferencia = dgstSHA1;
  else if (metodoDigest == kSha256)
    digestReferencia = dgstSHA256;
  else if (metodoDigest == kSha512)
    digestReferencia = dgstSHA512;

  xmlNode* signedInfo = LocalizarNo(assinatura, "SignedInfo", kNamespaceDSig);
  const bool exclusivo =
      Atributo(LocalizarNo(signedInfo, "CanonicalizationMethod", kNamespaceDSig), "Algorithm") ==
      assinatura::kC14NExclusivo;
  std::string canonico;
  if (!uri.empty()) {
    const std::string local = ParteLocal(infElement);
    xmlNode* alvo = local.empty() ? raiz : LocalizarNo(raiz, local);
    if (!alvo) throw EZORoDFeException("Erro: Falha ao localizar o nó de Assinatura");
    canonico = CanonicalizacaoXml::Canonicalizar(doc.get(), alvo == raiz ? nullptr : alvo, assinatura, exclusivo);
  } else {
    canonico = CanonicalizacaoXml::Canonicalizar(doc.get(), nullptr, assinatura, false);
  }
  if (digestEsperado.empty() || !FSSL.ValidarHash(canonico, digestReferencia, digestEsperado, false)) {
    msgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }

  if (!FSSL.CarregarCertificadoPublico(ConteudoNo(LocalizarNo(assinatura, "X509Certificate", kNamespaceDSig)))) {
    msgErro = "Erro: Falha ao carregar o certificado da assinatura";
    return false;
  }
  if (!signedInfo) throw EZORoDFeException("Erro: Falha ao localizar o nó de Assinatura");
  const std::string infoCanonico = CanonicalizacaoXml::Canonicalizar(doc.get(), signedInfo, nullptr, exclusivo);
  const std::string valor =
      platform::crypto::Encoding::FromBase64(ConteudoNo(LocalizarNo(assinatura, "SignatureValue", kNamespaceDSig)));
  if (valor.empty() || !FSSL.ValidarHash(infoCanonico, digest, valor, true)) {
    msgErro = "SignatureValue não confere";
    return false;
  }
  return true;
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& conteudoXML, const std::string& arqSchema,
                                    std::string& msgErro) {
  msgErro.clear();
  InicializarLibXml2();
  DocPtr doc = Ler(conteudoXML);
  if (!doc || !xmlDocGetRootElement(doc.get())) {
    msgErro = DescricaoUltimoErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  auto compilado = CacheSchemas::Obter(arqSchema);
  auto juntar = [](const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) r += (r.empty() ? "" : "\r\n") + l;
    return r;
  };
  if (!compilado.schema) {
    msgErro = "Erro: Schema inválido" + (compilado.erros.empty() ? std::string() : "\r\n" + juntar(compilado.erros));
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
