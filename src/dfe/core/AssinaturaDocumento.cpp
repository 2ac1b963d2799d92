/*
 * Prepares and inspects signed documents as plain text: it builds an unfilled XML signature, finds
 * the identifier the signature refers to, detects a signature and cuts out a group with its
 * namespace. It also computes the CSRT hash and the current time in a configured zone. No XML tree
 * is built, so the functions depend on the exact spelling of tags and attributes.
 */
#include "dfe/core/AssinaturaDocumento.h"

#include "dfe/base/EZORoDFeException.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/AlgoritmosAssinatura.h"
#include "dfe/xml/XmlHtml.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Encoding.h"

namespace dfe {

using namespace assinatura;

// Leaves the digest, signature and certificate values empty. A Digest other than SHA-256 or
// SHA-512 selects SHA-1. Both attribute texts are inserted right after what precedes them, so a
// non-empty one must begin with a space.
std::string MontarElementoAssinatura(const std::string& Id, bool AdicionarCertificado,
                                     const std::string& AtributoSignature, TSSLDgst Digest,
                                     const std::string& AtributoSignatureValue, bool C14NExclusivo) {
  const char* metodo = kRsaSha1;
  const char* resumo = kSha1;
  if (Digest == dgstSHA256) {
    metodo = kRsaSha256;
    resumo = kSha256;
  } else if (Digest == dgstSHA512) {
    metodo = kRsaSha512;
    resumo = kSha512;
  }
  const std::string c14n = C14NExclusivo ? kC14NExclusivo : kC14N;
  std::string t = std::string("<Signature xmlns=\"") + kNamespaceDSig + "\"" + AtributoSignature + ">";
  t += "<SignedInfo>";
  t += "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />";
  t += std::string("<SignatureMethod Algorithm=\"") + metodo + "\" />";
  // An empty Id gives URI="", which in XML Signature refers to the whole document.
  t += "<Reference URI=\"" + (Id.empty() ? std::string() : "#" + Id) + "\">";
  t += "<Transforms>";
  // The enveloped transform comes before canonicalization, because it takes the signature itself
  // out of the data to be digested.
  t += std::string("<Transform Algorithm=\"") + kEnveloped + "\" />";
  t += "<Transform Algorithm=\"" + c14n + "\" />";
  t += "</Transforms>";
  t += std::string("<DigestMethod Algorithm=\"") + resumo + "\" />";
  t += "<DigestValue></DigestValue>";
  t += "</Reference>";
  t += "</SignedInfo>";
  t += "<SignatureValue" + AtributoSignatureValue + "></SignatureValue>";
  t += AdicionarCertificado ? "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
                            : "<KeyInfo></KeyInfo>";
  t += "</Signature>";
  return t;
}

std::string ObterValorAtributoId(std::string_view Xml, std::string_view ElementoDocumento,
                                 std::string_view AtributoId) {
  const std::string atributo = AtributoId.empty() ? std::string("Id") : std::string(AtributoId);
  size_t inicio = 0;
  if (!ElementoDocumento.empty()) {
    inicio = Xml.find("<" + std::string(ElementoDocumento));
    if (inicio == std::string_view::npos) return {};
  }
  // For <infNFe Id="NFe35"> the attribute is found at 8 and the quotes at 11 and 17, giving the 5
  // characters from 12. A missing attribute gives an empty text, a missing quote raises.
  const size_t p = Xml.find(atributo + "=", inicio);
  if (p == std::string_view::npos) return {};
  const size_t q1 = Xml.find('"', p + atributo.size());
  if (q1 == std::string_view::npos) throw EZORoDFeException("Não encontrei inicio do URI: aspas inicial");
  const size_t q2 = Xml.find('"', q1 + 1);
  if (q2 == std::string_view::npos) throw EZORoDFeException("Não encontrei inicio do URI: aspas final");
  return std::string(Xml.substr(q1 + 1, q2 - q1 - 1));
}

bool XmlAssinado(std::string_view Xml) {
  std::string m(Xml);
  for (char& c : m)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Tells only that an opening tag is present, not that the signature is valid.
  return m.find("<signature") != std::string::npos;
}

std::string ExtrairGrupoComNamespace(std::string_view Xml, std::string_view Tag, std::string_view Namespace) {
  const std::string tag(Tag);
  const std::string declaracao = ObterDeclaracaoXml(Xml);
  // The text starts right after xmlns, so a group that declares its own namespace keeps it; the
  // Namespace argument serves only groups found without one.
  const std::string dentro = ExtrairTextoEntre(Xml, "<" + tag + " xmlns", "</" + tag + ">");
  std::string r;
  if (dentro.empty()) {
    const std::string conteudo = ObterConteudoTag(Xml, tag, false, true, true);
    if (!conteudo.empty())
      r = "<" + tag + " xmlns=\"" + std::string(Namespace) + "\">" + conteudo + "</" + tag + ">";
  } else {
    r = "<" + tag + " xmlns" + dentro + "</" + tag + ">";
  }
  return r.empty() ? r : declaracao + r;
}

std::string CalcularHashCSRT(std::string_view CSRT, std::string_view ChaveAcesso) {
  // The order of the parts matters: the key follows the CSRT, and the joined text is converted
  // before hashing.
  const std::string dados = TextoParaAnsi(std::string(CSRT) + std::string(ChaveAcesso));
  using platform::crypto::Digest;
  return platform::crypto::Encoding::Base64(Digest::Compute(platform::crypto::DigestAlgorithm::SHA1, dados));
}

vx::TDateTime DataHoraNoFusoConfigurado(const TTimeZoneConf& TimeZoneConf, std::string_view UF) {
  if (TimeZoneConf.ModoDeteccao() == tzSistema) return vx::TDateTime(vx::TDayCount::Now());
  // ObterFusoHorario receives only the UF and the date, so the configuration has to be assigned
  // before that call.
  ConfiguracaoFusoHorario().Assign(TimeZoneConf);
  const double agora = vx::TDayCount::Now();
  // For an offset of -03:00 the minutes are 180, or 0.125 of a day, so 15:00 UTC becomes 12:00.
  const double utc = vx::TDayCount::NowUtc();
  const std::string fuso = ObterFusoHorario(UF, vx::TDateTime(agora));
  if (!TemFusoHorario(fuso)) return vx::TDateTime(agora);
  // The minutes that take a local time at that offset to UTC, taken back off UTC.
  return vx::TDateTime(utc - FusoHorarioParaMinutos(fuso) / 1440.0);
}

}  // namespace dfe
