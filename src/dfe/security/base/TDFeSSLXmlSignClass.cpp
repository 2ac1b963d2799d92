/*
 * Base of the XML signature back-ends: signing, validating and verifying raise an exception until
 * a derived class overrides them. What it does provide is reading the digest algorithm out of a
 * signature's text.
 */
#include "dfe/security/base/TDFeSSLXmlSignClass.h"

#include <cctype>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/util/Texto.h"

namespace dfe {

namespace {

std::string Minusculas(std::string s) {
  // tolower is undefined for negative values, so bytes above 127 pass through unsigned char first.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&) {
  throw EZORoDFeException(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& msgErro) {
  // Cleared before the throw so the caller does not keep a message from an earlier call.
  msgErro.clear();
  throw EZORoDFeException("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string& msgErro, const std::string&,
                                              const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
  msgErro.clear();
  throw EZORoDFeException("\"ValidarAssinatura\" não suportado em: " + ClassName());
}

TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoDigest(const std::string& signatureText) {
  // Takes what follows the namespace up to the closing quote. The match is on literal text, so the
  // attribute must come right after SignatureMethod, with one space and double quotes.
  auto metodo = [&](const char* espaco) {
    return Minusculas(ExtrairTextoEntre(signatureText, std::string("SignatureMethod Algorithm=\"") + espaco, "\""));
  };
  std::string alg = metodo("http://www.w3.org/2000/09/xmldsig#");
  // The SHA-1 name sits in the first namespace and the SHA-2 names in this one. An algorithm
  // ending in "#rsa-sha256" gives nothing on the first try, "rsa-sha256" here, and dgstSHA256 as
  // the result.
  if (alg.empty()) alg = metodo("http://www.w3.org/2001/04/xmldsig-more#");
  if (alg.empty()) throw EZORoDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  if (alg == "rsa-sha1") return dgstSHA1;
  if (alg == "rsa-sha256") return dgstSHA256;
  if (alg == "rsa-sha512") return dgstSHA512;
  throw EZORoDFeException("Digest Algorithm, \"" + alg + "\" não suportado");
}

}  // namespace dfe
