#include "dfe/xml/TZORoXMLNodeList.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace dfe {

namespace {

bool Ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether NomeIgual may compare libxml2's bytes directly: an ASCII name (which
// no decoded non-ASCII or mis-encoded name can equal) and, for the local name,
// one without ':'.
bool Rapido(const std::string& nome, bool local) {
  return Ascii(nome) && (!local || nome.find(':') == std::string::npos);
}

// Whether the C text s is exactly nome.
bool Igual(const char* s, const std::string& nome) {
  return std::strncmp(s, nome.data(), nome.size()) == 0 && s[nome.size()] == '\0';
}

// Name() == nome (local false) or LocalName() == nome (local true). The readers
// look up every field this way; building the name texts for each child of each
// lookup cost more than the parse, so the usual case compares libxml2's own
// bytes and only the rest takes the text route.
bool NomeIgual(const TZORoXmlNode& n, const std::string& nome, bool local, bool rapido) {
  if (!rapido) return (local ? n.LocalName() : n.Name()) == nome;
  const xmlNode* x = n.xmlNode();
  const char* nm = x->name != nullptr ? reinterpret_cast<const char*>(x->name) : "";
  const bool prefixado =
      (x->type == XML_ELEMENT_NODE || x->type == XML_ATTRIBUTE_NODE) && x->ns != nullptr && x->ns->prefix != nullptr;
  if (!prefixado) {
    if (Igual(nm, nome)) return true;
    if (!local) return false;
    const char* c = std::strchr(nm, ':');
    return c != nullptr && Igual(c + 1, nome);
  }
  const char* px = reinterpret_cast<const char*>(x->ns->prefix);
  if (std::strchr(px, ':') != nullptr) return (local ? n.LocalName() : n.Name()) == nome;
  if (local) return Igual(nm, nome);
  const size_t tp = std::strlen(px);
  return nome.size() > tp && nome.compare(0, tp, px) == 0 && nome[tp] == ':' && std::strcmp(nm, nome.c_str() + tp + 1) == 0;
}

}  // namespace

TZORoXMLNodeList::TZORoXMLNodeList(TZORoXmlNode* parent) : parent_(parent) {}
TZORoXMLNodeList::~TZORoXMLNodeList() = default;

TZORoXmlNode* TZORoXMLNodeList::Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

TZORoXmlNode* TZORoXMLNodeList::Find(const std::string& Name) const {
  const bool rapido = Rapido(Name, false);
  for (const auto& n : items_)
    if (NomeIgual(*n, Name, false, rapido)) return n.get();
  return nullptr;
}

TZORoXmlNodeArray TZORoXMLNodeList::FindAll(const std::string& Name) const {
  TZORoXmlNodeArray r;
  const bool rapido = Rapido(Name, false);
  for (const auto& n : items_)
    if (NomeIgual(*n, Name, false, rapido)) r.push_back(n.get());
  return r;
}

TZORoXmlNode* TZORoXMLNodeList::FindAnyNs(const std::string& Name) const {
  const bool rapido = Rapido(Name, true);
  for (const auto& n : items_)
    if (NomeIgual(*n, Name, true, rapido)) return n.get();
  return nullptr;
}

TZORoXmlNodeArray TZORoXMLNodeList::FindAllAnyNs(const std::string& Name) const {
  TZORoXmlNodeArray r;
  const bool rapido = Rapido(Name, true);
  for (const auto& n : items_)
    if (NomeIgual(*n, Name, true, rapido)) r.push_back(n.get());
  return r;
}

void TZORoXMLNodeList::Remove(TZORoXmlNode* Item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == Item; });
  if (Item == nullptr || it == items_.end()) throw EZORoXmlException("Item não se encontra na lista.");
  items_.erase(it);
}

}  // namespace dfe
