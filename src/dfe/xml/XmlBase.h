#pragma once
// Routines shared by the readers (typed content of a node or attribute, the
// party's CNPJ/CPF, the signature values) and by the DOM writer (field text
// preparation).
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TValorCampo.h"

namespace dfe {

class TZORoXmlNode;
class TZORoXmlAttribute;
class TSignature;

// The node's trimmed content read as Tipo; a null node reads as empty text.
// A number that is not well formed (an integer with a decimal point, letters,
// ...) reads as 0 and, when Alertas is given, adds a line naming the element
// and the text instead of passing for a valid value. A date or time that does
// not convert raises EConvertError.
TValorCampo ObterConteudoNo(const TZORoXmlNode* ANode, TZORoTipoCampo Tipo,
                            std::vector<std::string>* Alertas = nullptr);
// The attribute's value, trimmed; "" for null.
std::string ObterConteudoAtributo(const TZORoXmlAttribute* AAttribute);
// The content of the child "CNPJ", or of "CPF" when that is blank.
std::string ObterCNPJCPFNo(const TZORoXmlNode* ANode);
// Accents removed, runs of blanks collapsed, line breaks replaced (each when
// asked), trimmed. No escaping: the serialiser escapes.
std::string PrepararTextoCampo(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos,
                               bool TrocarQuebraLinha, std::string_view QuebraLinha);
// Fills S from a Signature element (prefixes ignored); null leaves S as it is.
void LerSignatureNo(const TZORoXmlNode* ANode, TSignature& S);

}  // namespace dfe
