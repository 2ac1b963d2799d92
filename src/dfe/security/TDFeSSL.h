#pragma once
// The one object through which the fiscal-document layer touches certificates,
// digests, RSA signatures, XML signatures, schema validation and HTTPS. It owns
// three interchangeable back-ends, each chosen by its selector:
//   SSLCryptLib   cryWinCrypt -> TDFeWinCrypt (certificate store over OpenSSL)
//   SSLHttpLib    httpWinHttp -> TDFeHttpWinHttp (HTTPS over libcurl)
//   SSLXmlSignLib xsLibXml2   -> TDFeSSLXmlSignLibXml2 (libxml2 + OpenSSL)
// Settings and operations are its base's (dfe/security/base), which is what the
// back-ends see of it; building them is this class's own.
#include "dfe/security/base/TDFeSSLBase.h"

namespace dfe {

class TDFeSSL : public TDFeSSLBase {
 public:
  void SetSSLCryptLib(TSSLCryptLib valor);
  void SetSSLHttpLib(TSSLHttpLib valor);
  void SetSSLXmlSignLib(TSSLXmlSignLib valor);
};

}  // namespace dfe
