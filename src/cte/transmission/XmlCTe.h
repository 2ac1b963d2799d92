#pragma once
// DOM helpers of the transmission layer: every text from outside (authority
// replies, files being loaded) is parsed through LerDocumento, which refuses
// oversized input before parsing; the XML layer itself refuses DTDs, external
// entities and the network.
#include <memory>
#include <string>

#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace cte {
// The CT-e documents' XML namespace.
inline constexpr const char* kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";
}  // namespace cte

namespace cte::xmlcte {

// Four times the authorities' 512 KB message limit.
constexpr size_t kTamanhoMaximo = 2 * 1024 * 1024;

// Parses a text; raises EZORoCTeException when it is too large or not XML.
std::unique_ptr<dfe::TZORoXmlDocument> LerDocumento(const std::string& texto, const std::string& oque);
// First element child with that local name, whatever its prefix; null if none.
dfe::TZORoXmlNode* Filho(const dfe::TZORoXmlNode* pai, const std::string& nome);
// First element with that local name at or below no (document order).
dfe::TZORoXmlNode* Procurar(dfe::TZORoXmlNode* no, const std::string& nome);
// First element child, whatever its name.
dfe::TZORoXmlNode* PrimeiroElemento(const dfe::TZORoXmlNode* pai);
// Trimmed text of a child element; empty when it is missing.
std::string TextoFilho(const dfe::TZORoXmlNode* pai, const std::string& nome);
// Value of an attribute; empty when missing.
std::string Atributo(const dfe::TZORoXmlNode* no, const std::string& nome);

}  // namespace cte::xmlcte
