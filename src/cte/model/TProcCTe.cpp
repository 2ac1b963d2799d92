/*
 * Joins a signed document and its protocol into one processed XML text. GerarXML parses both
 * inputs, finds the wanted elements by name, checks Versao and then writes the wrapper around
 * them. The output is cleared first, so a failed run leaves it empty and an alert in Gerador.
 */
#include "cte/model/TProcCTe.h"

#include <memory>

#include "dfe/xml/TZORoXmlAttribute.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace cte {

namespace {

const char* const kNamespace = "http://www.portalfiscal.inf.br/cte";

// Depth-first search that returns the first match. It stops three levels below the starting node
// and compares local names, so a namespace prefix does not matter.
dfe::TZORoXmlNode* Elemento(dfe::TZORoXmlNode* no, const std::string& nome, int profundidade = 0) {
  if (!no || profundidade > 3) return nullptr;
  if (no->NodeType() == dfe::ntElement && no->LocalName() == nome) return no;
  for (int i = 0; i < no->Childrens().Count(); ++i)
    if (auto* r = Elemento(no->Childrens().Items(i), nome, profundidade + 1)) return r;
  return nullptr;
}

// Versao goes into the markup unescaped, so it may hold just digits and dots, eight at most:
// "4.00" passes, "4.00a" does not.
bool VersaoValida(const std::string& v) {
  if (v.empty() || v.size() > 8) return false;
  for (char c : v)
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

bool TProcCTe::GerarXML() {
  Gerador->ListaDeAlertas.clear();
  Gerador->ArquivoFormatoXML.clear();
  // The alerts were just cleared, so empty input returns true with no document; callers must look
  // at the output text too.
  if (XML_CTe.empty() || XML_prot.empty()) return Gerador->ListaDeAlertas.empty();

  dfe::TZORoXmlDocument doc;
  dfe::TZORoXmlDocument prot;
  try {
    doc.LoadFromXml(XML_CTe);
  } catch (const std::exception& e) {
    Gerador->wAlerta("XR04", "CTe", "CTe", e.what());
    return false;
  }
  try {
    prot.LoadFromXml(XML_prot);
  } catch (const std::exception& e) {
    Gerador->wAlerta("XR06", "protCTe", "Protocolo", e.what());
    return false;
  }
  // The signed element is the root, or the document inside a processed one.
  static const struct {
    const char* documento;
    const char* processado;
  } kFormas[] = {{"CTe", "cteProc"}, {"CTeOS", "cteOSProc"}, {"GTVe", "GTVeProc"}, {"CTeSimp", "cteSimpProc"}};
  dfe::TZORoXmlNode* assinado = nullptr;
  const char* raiz = nullptr;
  for (const auto& f : kFormas)
    if ((assinado = Elemento(doc.Root(), f.documento)) != nullptr) {
      raiz = f.processado;
      break;
    }
  if (!assinado) {
    Gerador->wAlerta("XR04", "CTe", "CTe", "Documento não encontrado no XML");
    return false;
  }
  dfe::TZORoXmlNode* protocolo = Elemento(prot.Root(), "protCTe");
  if (!protocolo) {
    Gerador->wAlerta("XR06", "protCTe", "Protocolo", "Protocolo não encontrado no XML");
    return false;
  }
  if (!VersaoValida(Versao)) {
    Gerador->wAlerta("XR01", "versao", "Versão", "Conteúdo inválido");
    return false;
  }
  if (dfe::TZORoXmlNode* inf = Elemento(assinado, "infCte")) {
    const dfe::TZORoXmlAttribute* id = inf->Attributes().Items("Id");
    // Drops the three-letter prefix: "CTe3524" gives "3524". With any other Id, chCTe keeps its
    // earlier value.
    if (id && id->Content().rfind("CTe", 0) == 0) chCTe = id->Content().substr(3);
  }
  Gerador->ArquivoFormatoXML = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + raiz + " versao=\"" + Versao +
                               "\" xmlns=\"" + kNamespace + "\">" + assinado->OuterXmlAutonomo() +
                               protocolo->OuterXmlAutonomo() + "</" + raiz + ">";
  return true;
}

}  // namespace cte
