/*
 * Converts node text to typed values, prepares field text for writing and reads a Signature
 * element. ObterConteudoNo is the base of the reading side: the CNPJ/CPF and signature readers
 * look up child nodes and pass them to it, relying on a null node reading as empty text. Malformed
 * decimals and integers become 0 with an alert, whereas an hour or minute that Parte rejects
 * raises EConvertError to the caller.
 */
#include "dfe/xml/XmlBase.h"

#include <cstdint>

#include "dfe/util/Datas.h"
#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "dfe/xml/LeituraCampo.h"
#include "dfe/xml/TSignature.h"
#include "dfe/xml/TZORoXmlAttribute.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace dfe {

using campo::CasasLidas;
using campo::DataHora;
using campo::Hora;
using campo::LerInteiro;
using campo::Parte;

namespace {

void Alertar(std::vector<std::string>* alertas, const TZORoXmlNode* node, const std::string& texto) {
  if (alertas != nullptr) alertas->push_back(node->LocalName() + ": Conteúdo inválido [" + texto + "]");
}

// Makes the seconds of a time optional: "14:30" has nothing at position 7 and reads as 14:30:00.
int ParteOuZero(const std::string& t, size_t pos, size_t tam) {
  try {
    return Parte(t, pos, tam);
  } catch (const EConvertError&) {
    return 0;
  }
}

}  // namespace

TValorCampo ObterConteudoNo(const TZORoXmlNode* ANode, TZORoTipoCampo Tipo, std::vector<std::string>* Alertas) {
  const std::string t = ANode != nullptr ? utf8::Aparar(ANode->Content()) : std::string();
  // A positive CasasLidas marks the decimal types. Empty text returns before ANode is used, which
  // keeps a null node from being dereferenced.
  if (const int n = CasasLidas(Tipo); n > 0) {
    if (t.empty()) return 0.0;
    try {
      // With implied decimals and n equal to 2, "1050" reads as 10.5.
      if (ANode->FloatIsIntString()) return InteiroTextoParaNumero(t, n);
      return TextoParaNumero(t);
    } catch (const EConvertError&) {
      Alertar(Alertas, ANode, t);
      return 0.0;
    }
  }
  switch (Tipo) {
    case tcInt: {
      std::int32_t v = 0;
      if (t.empty()) return v;
      if (!LerInteiro(t, v)) {
        Alertar(Alertas, ANode, t);
        v = 0;
      }
      return v;
    }
    case tcInt64: {
      std::int64_t v = 0;
      if (t.empty()) return v;
      if (!LerInteiro(t, v)) {
        Alertar(Alertas, ANode, t);
        v = 0;
      }
      return v;
    }
    case tcDat:
    case tcDatHor:
    case tcDatCFe:
    case tcDatHorCFe:
      return t.empty() ? vx::TDateTime() : TextoParaDataMesAno(t, "YYYY/MM/DD");
    case tcDatVcto:
      return t.empty() ? vx::TDateTime() : TextoParaDataMesAno(t, "DD/MM/YYYY");
    case tcDatUSA:
      return t.empty() ? vx::TDateTime() : TextoParaDataMesAno(t, "MM/DD/YYYY");
    case tcHor:
      if (t.empty()) return vx::TDateTime();
      return Hora(Parte(t, 1, 2), Parte(t, 4, 2), ParteOuZero(t, 7, 2));
    case tcHorCFe:
      if (t.empty()) return vx::TDateTime();
      // There are no separators here: "143059" gives 14, 30 and 59 from positions 1, 3 and 5,
      // counted from 1.
      return Hora(Parte(t, 1, 2), Parte(t, 3, 2), ParteOuZero(t, 5, 2));
    case tcBool:
    case tcBoolStr: {
      std::string m = t;
      for (char& c : m)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      // Only the word true counts, in any mix of ASCII case; "1" or an empty text reads as false.
      return m == "true";
    }
    case tcDatBol:
      if (t.empty()) return vx::TDateTime();
      // The day comes first, without separators: "25122023" gives year 2023, month 12, day 25.
      return DataHora(Parte(t, 5, 4), Parte(t, 3, 2), Parte(t, 1, 2));
    default:  // tcStr, tcEsp, tcStrOrig, tcNumStr
      return t;
  }
}

std::string ObterConteudoAtributo(const TZORoXmlAttribute* AAttribute) {
  return AAttribute != nullptr ? utf8::Aparar(AAttribute->Content()) : std::string();
}

std::string ObterCNPJCPFNo(const TZORoXmlNode* ANode) {
  if (ANode == nullptr) return {};
  std::string r = ObterConteudoNo(ANode->Childrens().Find("CNPJ"), tcStr).AsString();
  // CPF is consulted only when CNPJ is absent or blank, so CNPJ wins when both are filled.
  if (utf8::Aparar(r).empty()) r = ObterConteudoNo(ANode->Childrens().Find("CPF"), tcStr).AsString();
  return r;
}

std::string PrepararTextoCampo(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos,
                               bool TrocarQuebraLinha, std::string_view QuebraLinha) {
  // Most field texts are printable ASCII without a space at either end (codes,
  // numbers, dates): no step below changes them, so they are taken as they are.
  bool simples = texto.empty() || (texto.front() != ' ' && texto.back() != ' ');
  // An accented letter, a control character or, with RetirarEspacos, a double space sends the text
  // to the full path. A new step below that alters other characters needs a matching test here, or
  // the shortcut would skip it.
  for (size_t i = 0; simples && i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    simples = c >= ' ' && c <= '~' && !(RetirarEspacos && c == ' ' && i > 0 && texto[i - 1] == ' ');
  }
  if (simples) return std::string(texto);
  std::string r = RetirarAcentos ? RemoverAcentos(texto) : std::string(texto);
  if (RetirarEspacos) {
    // One space goes per pass and the search restarts at the same place, so a run of any length
    // shrinks to a single space.
    for (size_t p = r.find("  "); p != std::string::npos; p = r.find("  ", p)) r.erase(p, 1);
  }
  if (TrocarQuebraLinha) r = NormalizarQuebrasDeLinha(r, QuebraLinha);
  return utf8::Aparar(r);
}

void LerSignatureNo(const TZORoXmlNode* ANode, TSignature& S) {
  // A null node leaves S untouched; otherwise all four fields are overwritten, with empty text for
  // what the XML lacks.
  if (ANode == nullptr) return;
  const TZORoXmlNode* signedInfo = ANode->Childrens().FindAnyNs("SignedInfo");
  const TZORoXmlNode* reference = signedInfo != nullptr ? signedInfo->Childrens().FindAnyNs("Reference") : nullptr;
  const TZORoXmlNode* keyInfo = ANode->Childrens().FindAnyNs("KeyInfo");
  const TZORoXmlNode* x509Data = keyInfo != nullptr ? keyInfo->Childrens().FindAnyNs("X509Data") : nullptr;
  S.URI = reference != nullptr ? ObterConteudoAtributo(reference->Attributes().Items("URI")) : std::string();
  S.DigestValue = reference != nullptr
                      ? ObterConteudoNo(reference->Childrens().FindAnyNs("DigestValue"), tcStr).AsString()
                      : std::string();
  S.SignatureValue = ObterConteudoNo(ANode->Childrens().FindAnyNs("SignatureValue"), tcStr).AsString();
  S.X509Certificate = x509Data != nullptr
                          ? ObterConteudoNo(x509Data->Childrens().FindAnyNs("X509Certificate"), tcStr).AsString()
                          : std::string();
}

}  // namespace dfe
