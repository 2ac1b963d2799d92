/*
 * Writes an XML-DSig block through the class's own TGerador, tag by tag in the order the standard
 * sets. The values must be filled in before GerarXML, which leaves the text in the generator and
 * reports through its alert list.
 */
#include "dfe/xml/TSignatureTexto.h"

#include "dfe/xml/AlgoritmosAssinatura.h"

namespace dfe::zcn {

using namespace assinatura;

// The generator is left alone, with its text, options and alerts.
void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
}

void TSignature::Assign(const TSignature& Source) {
  URI = Source.URI;
  DigestValue = Source.DigestValue;
  SignatureValue = Source.SignatureValue;
  X509Certificate = Source.X509Certificate;
}

bool TSignature::GerarXML() {
  const std::string c14n = std::string("Transform Algorithm=\"") + kC14N + "\"";
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
  // Each item here comes after a self-closed tag that raised the level by one. The second
  // Transform is listed with its algorithm so that the first one does not match. With these
  // corrections the level ends where it began.
  Gerador.IgnorarTagIdentacao = "|Reference URI|SignatureMethod|" + c14n + "|/Transforms|/Reference|";

  Gerador.wGrupo(std::string("Signature xmlns=\"") + kNamespaceDSig + "\"", "XS01");
  Gerador.wGrupo("SignedInfo", "XS02");
  Gerador.wGrupo(std::string("CanonicalizationMethod Algorithm=\"") + kC14N + "\"/", "XS03");
  Gerador.wGrupo(std::string("SignatureMethod Algorithm=\"") + kRsaSha1 + "\"/", "XS05");
  Gerador.wGrupo("Reference URI=\"" + URI + "\"", "XS07");
  Gerador.wGrupo("Transforms", "XS10");
  Gerador.wGrupo(std::string("Transform Algorithm=\"") + kEnveloped + "\"/", "SX12");
  Gerador.wGrupo(c14n + "/", "SX12");
  Gerador.wGrupo("/Transforms");
  Gerador.wGrupo(std::string("DigestMethod Algorithm=\"") + kSha1 + "\"/", "XS15");
  // Passing false keeps the Base64 text out of the text preparation; characters XML does not allow
  // are still dropped.
  Gerador.wCampo(tcStr, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
  Gerador.wGrupo("/Reference");
  Gerador.wGrupo("/SignedInfo");
  Gerador.wCampo(tcStr, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value", false);
  Gerador.wGrupo("KeyInfo", "XS19");
  Gerador.wGrupo("X509Data", "XS20");
  Gerador.wCampo(tcStr, "XS21", "X509Certificate", 0, 999, 1, X509Certificate, "X509 Certificate", false);
  Gerador.wGrupo("/X509Data");
  Gerador.wGrupo("/KeyInfo");
  Gerador.wGrupo("/Signature");
  return Gerador.ListaDeAlertas.empty();
}

}  // namespace dfe::zcn
