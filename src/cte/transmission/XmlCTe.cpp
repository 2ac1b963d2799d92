/*
 * Parses text into a DOM document and looks up elements, texts and attributes in it by local name.
 * LerDocumento hands the caller the document, while the lookups return bare pointers that free
 * nothing, so the document must outlive them. Each lookup accepts a null node and answers null or
 * an empty string, so calls can be nested without checks in between.
 */
#include "cte/transmission/XmlCTe.h"

#include "cte/model/EZORoCTeException.h"
#include "dfe/xml/TZORoXmlAttribute.h"

namespace cte::xmlcte {

namespace {
std::string Aparar(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // Without this return, text made only of blanks would pass npos to substr, which raises
  // out_of_range.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

std::unique_ptr<dfe::TZORoXmlDocument> LerDocumento(const std::string& texto, const std::string& oque) {
  // Exactly 2,097,152 bytes still pass; one more raises, with the limit shown as 2048 KB.
  if (texto.size() > kTamanhoMaximo)
    throw EZORoCTeException(oque + " excede o tamanho máximo (" + std::to_string(kTamanhoMaximo / 1024) + " KB)");
  auto doc = std::make_unique<dfe::TZORoXmlDocument>();
  // Parser errors are raised again as EZORoCTeException, with oque naming the text, so callers
  // catch one type.
  try {
    doc->LoadFromXml(texto);
  } catch (const std::exception& e) {
    throw EZORoCTeException(oque + " não é um XML válido: " + e.what());
  }
  if (!doc->Root()) throw EZORoCTeException(oque + " sem elemento raiz");
  return doc;
}

dfe::TZORoXmlNode* Filho(const dfe::TZORoXmlNode* pai, const std::string& nome) {
  if (!pai) return nullptr;
  for (int i = 0; i < pai->Childrens().Count(); ++i) {
    dfe::TZORoXmlNode* c = pai->Childrens().Items(i);
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) return c;
  }
  return nullptr;
}

dfe::TZORoXmlNode* Procurar(dfe::TZORoXmlNode* no, const std::string& nome) {
  if (!no) return nullptr;
  if (no->NodeType() == dfe::ntElement && no->LocalName() == nome) return no;
  for (int i = 0; i < no->Childrens().Count(); ++i)
    if (dfe::TZORoXmlNode* r = Procurar(no->Childrens().Items(i), nome)) return r;
  return nullptr;
}

dfe::TZORoXmlNode* PrimeiroElemento(const dfe::TZORoXmlNode* pai) {
  if (!pai) return nullptr;
  for (int i = 0; i < pai->Childrens().Count(); ++i)
    if (pai->Childrens().Items(i)->NodeType() == dfe::ntElement) return pai->Childrens().Items(i);
  return nullptr;
}

std::string TextoFilho(const dfe::TZORoXmlNode* pai, const std::string& nome) {
  const dfe::TZORoXmlNode* f = Filho(pai, nome);
  return f ? Aparar(f->Content()) : "";
}

// The value is returned untrimmed, unlike that of TextoFilho.
std::string Atributo(const dfe::TZORoXmlNode* no, const std::string& nome) {
  if (!no) return "";
  const dfe::TZORoXmlAttribute* a = no->Attributes().Items(nome);
  return a ? a->Content() : "";
}

}  // namespace cte::xmlcte
