/*
 * Builds the back-end that each selector names and puts it in place of the previous one. Every
 * setter returns at once when the selector is unchanged, and stores the new selector last, after
 * the object exists. An unsupported cryptography or XML-signature choice raises before anything is
 * replaced, so the earlier back-end stays in use.
 */
#include "dfe/security/TDFeSSL.h"

#include <memory>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/crypto/TDFeWinCrypt.h"
#include "dfe/security/http/TDFeHttpWinHttp.h"
#include "dfe/security/xmlsign/TDFeSSLXmlSignLibXml2.h"

namespace dfe {

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib valor) {
  if (valor == FSSLCryptLib) return;
  std::unique_ptr<TDFeSSLCryptClass> novo;
  switch (valor) {
    case cryCapicom:
      throw EZORoDFeException(
          "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
    case cryOpenSSL:
    case cryCNGCrypt:
      throw EZORoDFeException("Suporte a \"" + NomeSSLCryptLib(valor) + "\" não disponível nesta versão");
    case cryWinCrypt: novo = std::make_unique<TDFeWinCrypt>(*this); break;
    // The base class stands for no library, which keeps the pointer non-null for the calls
    // forwarded to it.
    case cryNone: novo = std::make_unique<TDFeSSLCryptClass>(*this); break;
  }
  // The new back-end is already built here, so a constructor that throws leaves the old one with
  // its certificate still loaded.
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  FSSLCryptClass = std::move(novo);
  FSSLCryptLib = valor;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib valor) {
  // Only the selector is compared: a back-end placed through DefinirSSLHttpClass stays when the
  // current selector is set again.
  if (valor == FSSLHttpLib) return;
  // Both Windows HTTP selectors run on the libcurl transport; the others
  // name back-ends this program does not have and send nothing.
  if (valor == httpWinHttp || valor == httpWinINet)
    FSSLHttpClass = std::make_unique<TDFeHttpWinHttp>(*this);
  else
    FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
  FSSLHttpLib = valor;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
  if (valor == FSSLXmlSignLib) return;
  switch (valor) {
    case xsXmlSec:
      throw EZORoDFeException("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
                              "{$DEFINE DFE_SEM_XMLSEC}");
    case xsMsXml:
      throw EZORoDFeException("Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}");
    case xsMsXmlCapicom:
      throw EZORoDFeException("Suporte a \"xsMsXmlCapicom\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML} "
                              "ou {$DEFINE DFE_SEM_CAPICOM}, disponível somente em MSWINDOWS");
    case xsLibXml2: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(*this); break;
    case xsNone: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
  }
  FSSLXmlSignLib = valor;
}

}  // namespace dfe
