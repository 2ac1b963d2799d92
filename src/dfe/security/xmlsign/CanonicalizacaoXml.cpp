#include "dfe/security/xmlsign/CanonicalizacaoXml.h"

#include <libxml/c14n.h>
#include <libxml/xmlIO.h>

#include <memory>
#include <optional>

#include "dfe/base/EZORoDFeException.h"

namespace dfe {

namespace {

struct Selecao {
  xmlNode* apice;
  xmlNode* excluir;
};

// Called by libxml2 for every node, attribute and namespace node of the
// document. A namespace node arrives as an xmlNs with its element as parent.
int Visivel(void* dados, xmlNode* node, xmlNode* parent) {
  const auto* s = static_cast<const Selecao*>(dados);
  xmlNode* n = (node && node->type == XML_NAMESPACE_DECL) ? parent : node;
  bool dentro = s->apice == nullptr;
  for (xmlNode* p = n; p; p = p->parent) {
    if (p == s->excluir) return 0;
    if (p == s->apice) {
      dentro = true;
      break;
    }
  }
  return dentro ? 1 : 0;
}

struct FecharSaida {
  void operator()(xmlOutputBuffer* b) const { xmlOutputBufferClose(b); }
};

// libxml2 walks the whole document for a subset, asking Visivel about every
// node, so the canonical form of a small element (the signature's SignedInfo)
// cost as much as the whole document's. While a subtree is canonicalised the
// document is cut down to the path from its node to the apex: each ancestor
// keeps only the child on that path. Nothing the subset's bytes depend on
// changes (the apex's subtree, and its ancestors' namespace declarations and
// xml: attributes, reached through the parent links, which stay); the links
// are put back as they were when the canonicalisation ends, even by an error.
class RecorteCaminho {
 public:
  explicit RecorteCaminho(xmlNode* apice) {
    for (xmlNode* n = apice; n && n->parent; n = n->parent) {
      xmlNode* pai = n->parent;  // the document node itself above the root
      salvos_[quantos_++] = {n, pai, pai->children, pai->last, n->prev, n->next};
      pai->children = pai->last = n;
      n->prev = n->next = nullptr;
      if (quantos_ == kMax) break;  // deeper paths keep the rest of the tree
    }
  }
  ~RecorteCaminho() {
    while (quantos_ > 0) {
      const Salvo& s = salvos_[--quantos_];
      s.pai->children = s.filhos;
      s.pai->last = s.ultimo;
      s.no->prev = s.anterior;
      s.no->next = s.seguinte;
    }
  }
  RecorteCaminho(const RecorteCaminho&) = delete;
  RecorteCaminho& operator=(const RecorteCaminho&) = delete;

 private:
  struct Salvo {
    xmlNode *no, *pai, *filhos, *ultimo, *anterior, *seguinte;
  };
  static constexpr int kMax = 64;
  Salvo salvos_[kMax];
  int quantos_ = 0;
};

}  // namespace

std::string CanonicalizacaoXml::Canonicalizar(xmlDoc* doc, xmlNode* apice, xmlNode* excluir, bool exclusivo) {
  const int modo = exclusivo ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
  if (!doc) throw EZORoDFeException("Erro ao aplicar transformação C14N");
  if (!apice && !excluir) {
    xmlChar* saida = nullptr;
    const int n = xmlC14NDocDumpMemory(doc, nullptr, modo, nullptr, 0, &saida);
    if (n < 0 || !saida) {
      if (saida) xmlFree(saida);
      throw EZORoDFeException("Erro ao aplicar transformação C14N");
    }
    std::string r(reinterpret_cast<const char*>(saida), static_cast<size_t>(n));
    xmlFree(saida);
    return r;
  }
  std::unique_ptr<xmlOutputBuffer, FecharSaida> buf(xmlAllocOutputBuffer(nullptr));
  if (!buf) throw EZORoDFeException("Erro ao aplicar transformação C14N");
  Selecao selecao{apice, excluir};
  std::optional<RecorteCaminho> recorte;
  if (apice && apice->type == XML_ELEMENT_NODE) recorte.emplace(apice);
  if (xmlC14NExecute(doc, Visivel, &selecao, modo, nullptr, 0, buf.get()) < 0 || xmlOutputBufferGetSize(buf.get()) == 0)
    throw EZORoDFeException("Erro ao aplicar transformação C14N");
  return std::string(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buf.get())),
                     xmlOutputBufferGetSize(buf.get()));
}

}  // namespace dfe
