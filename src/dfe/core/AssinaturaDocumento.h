#pragma once
// The enveloped XML-DSig template that signing fills in, the Id of the element
// to be signed, and small text helpers shared by the document writers, the
// web-service template and the document component. Plain routines, no state.
#include <string>
#include <string_view>

#include "dfe/base/SSLTipos.h"
#include "dfe/util/TTimeZoneConf.h"
#include "platform/types/TDateTime.h"

namespace dfe {

// The Signature group as one text without whitespace between elements, with
// empty DigestValue, SignatureValue and (when adicionarCertificado) an empty
// X509Certificate; KeyInfo is empty otherwise. The Reference URI is "#" + Id,
// or empty for an empty Id. The attribute texts go right after the Signature
// namespace and right after "<SignatureValue". SHA-256 and SHA-512 choose
// their RSA and digest methods, any other digest RSA-SHA1/SHA-1.
std::string MontarElementoAssinatura(const std::string& Id, bool AdicionarCertificado,
                                     const std::string& AtributoSignature, TSSLDgst Digest,
                                     const std::string& AtributoSignatureValue, bool C14NExclusivo);
// The value of the attribute AtributoId ("Id" when empty) that follows the
// first "<" + ElementoDocumento (the start of the text when that is empty);
// "" when either is missing. Raises EZORoDFeException when the value's
// quotation marks are missing.
std::string ObterValorAtributoId(std::string_view Xml, std::string_view ElementoDocumento,
                                 std::string_view AtributoId);
// True when the text holds a Signature start tag, in any case.
bool XmlAssinado(std::string_view Xml);
// The element Tag as a standalone XML carrying a namespace: its own when it
// was written with one, else Namespace; preceded by the text's declaration.
// "" when the element is missing or empty.
std::string ExtrairGrupoComNamespace(std::string_view Xml, std::string_view Tag, std::string_view Namespace);
// Base64 of the SHA-1 digest of the technical-responsible code followed by
// the access key, both taken in Windows-1252.
std::string CalcularHashCSRT(std::string_view CSRT, std::string_view ChaveAcesso);
// The current date-time as a clock in the configured zone shows it: the
// machine's local time in the system mode, otherwise the offset that the
// configuration gives for the state UF applied to the current UTC time. The
// process-wide time-zone setting takes the configuration first.
vx::TDateTime DataHoraNoFusoConfigurado(const TTimeZoneConf& TimeZoneConf, std::string_view UF);

}  // namespace dfe
