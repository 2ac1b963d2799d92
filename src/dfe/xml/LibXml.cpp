#include "dfe/xml/LibXml.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "dfe/util/Texto.h"
#include "dfe/xml/EZORoXmlException.h"
#include "platform/xml/LeituraXml.h"

namespace dfe::libxml {

void Garantir() {
  static std::once_flag once;
  std::call_once(once, [] {
    LIBXML_TEST_VERSION
    xmlInitParser();
  });
}

DocPtr LerMemoria(std::string_view texto) {
  Garantir();
  platform::xml::LeituraXml::Falha falha;
  platform::xml::DocumentoPtr doc = platform::xml::LeituraXml::Ler(texto, falha);
  if (!doc) throw EZORoXmlException(falha.mensagem);
  return DocPtr(doc.release());
}

DocPtr LerArquivo(const std::string& caminho) {
  // Read here rather than by libxml2's file loader, which opens its main input
  // before the per-call options (no network) are in force.
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw EZORoXmlException("Não foi possível abrir o arquivo \"" + caminho + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EZORoXmlException("Não foi possível ler o arquivo \"" + caminho + "\"");
  return LerMemoria(bytes);
}

std::string Texto(const xmlChar* s) {
  if (s == nullptr) return {};
  return UTF8BrutoParaTexto(reinterpret_cast<const char*>(s));
}

std::string UltimoErro() {
  const xmlError* e = xmlGetLastError();
  if (e != nullptr && e->message != nullptr) return e->message;
  return "Erro desconhecido do libxml2.";
}

std::string Serializar(xmlDoc* doc, xmlNode* node, int opcoes) {
  Garantir();
  BufferPtr buffer(xmlBufferCreate());
  if (!buffer) throw EZORoXmlException(UltimoErro());
  xmlResetLastError();
  // A lone node is written with the document's encoding in mind: without one,
  // libxml2 writes non-ASCII attribute text as character references.
  struct Codificacao {
    xmlDoc* d;
    bool trocou = false;
    explicit Codificacao(xmlDoc* doc) : d(doc) {
      if (d != nullptr && d->encoding == nullptr) {
        d->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
        trocou = true;
      }
    }
    ~Codificacao() {
      if (trocou) {
        xmlFree(const_cast<xmlChar*>(d->encoding));
        d->encoding = nullptr;
      }
    }
  } codificacao(node != nullptr ? doc : nullptr);
  xmlSaveCtxt* ctxt = xmlSaveToBuffer(buffer.get(), "UTF-8", opcoes);
  if (ctxt == nullptr) throw EZORoXmlException(UltimoErro());
  long escrito = node != nullptr ? xmlSaveTree(ctxt, node) : xmlSaveDoc(ctxt, doc);
  // The context flushes into the buffer on close, so close before reading it.
  int fechado = xmlSaveClose(ctxt);
  if (escrito < 0 || fechado < 0) throw EZORoXmlException(UltimoErro());
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace dfe::libxml
