/*
 * Produces canonical XML through libxml2 by two routes: a direct dump when the whole document is
 * wanted, and a filtered run, with Visivel deciding node by node, when a subtree is picked or left
 * out. A failure on either route ends in the same exception.
 */
#include "dfe/security/xmlsign/CanonicalizacaoXml.h"

#include <libxml/c14n.h>
#include <libxml/xmlIO.h>

#include <memory>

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
  // An xmlNs has no parent link, so the climb must start from its element.
  xmlNode* n = (node && node->type == XML_NAMESPACE_DECL) ? parent : node;
  // Without an apex, everything is inside unless the climb meets excluir. With apex A and a
  // Signature under it as excluir, text in Signature gives 0, other content of A gives 1, and A's
  // parent climbs to the top without meeting A and gives 0.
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
  // On this route an empty output also counts as a failure.
  if (xmlC14NExecute(doc, Visivel, &selecao, modo, nullptr, 0, buf.get()) < 0 || xmlOutputBufferGetSize(buf.get()) == 0)
    throw EZORoDFeException("Erro ao aplicar transformação C14N");
  // Copied out because the buffer owns these bytes and is closed on return.
  return std::string(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buf.get())),
                     xmlOutputBufferGetSize(buf.get()));
}

}  // namespace dfe
