#include "dfe/xml/TZORoXmlAttribute.h"

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/LibXml.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace dfe {

using libxml::X;

TZORoXmlAttribute::TZORoXmlAttribute(TZORoXmlNode* node, _xmlAttr* att) : node_(node), att_(att) {}

TZORoXmlAttribute::~TZORoXmlAttribute() {
  if (att_ != nullptr) xmlRemoveProp(att_);
}

std::string TZORoXmlAttribute::Name() const {
  if (att_ == nullptr) return {};
  std::string nome = libxml::Texto(att_->name);
  if (att_->ns != nullptr && att_->ns->prefix != nullptr) return libxml::Texto(att_->ns->prefix) + ":" + nome;
  return nome;
}

void TZORoXmlAttribute::SetName(const std::string& AName) {
  if (AName.empty()) throw EZORoXmlException("O nome do atributo não pode ser vazio.");
  const std::string valor = Content();
  xmlNode* elemento = node_->xmlNode();
  if (att_ != nullptr) xmlRemoveProp(att_);
  att_ = nullptr;
  xmlAttr* novo = xmlSetProp(elemento, X(AName), X(valor));
  if (novo == nullptr) throw EZORoXmlException("Erro ao adicionar atributo");
  // Renaming onto the name of another attribute overwrote that one: its object
  // would otherwise share the libxml2 attribute with this one.
  auto& itens = node_->Attributes().Itens();
  for (auto it = itens.begin(); it != itens.end(); ++it) {
    if (it->get() != this && (*it)->att_ == novo) {
      (*it)->Soltar();
      itens.erase(it);
      break;
    }
  }
  att_ = novo;
}

std::string TZORoXmlAttribute::Content() const {
  if (att_ == nullptr) return {};
  libxml::TextoPtr t(xmlNodeGetContent(reinterpret_cast<xmlNode*>(att_)));
  return libxml::Texto(t.get());
}

void TZORoXmlAttribute::SetContent(const std::string& AContent) {
  if (att_ == nullptr) return;
  // Through the attribute's own namespace, so that xsi:schemaLocation updates
  // itself instead of gaining an unqualified twin.
  xmlSetNsProp(node_->xmlNode(), att_->ns, att_->name, X(AContent));
}

}  // namespace dfe
