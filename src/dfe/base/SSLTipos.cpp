/*
 * Turns a security enumeration value into its member name by using it as the index of a table in
 * member order. The enumerations are unsigned, so one comparison with the last member is enough,
 * and a value beyond it gives an empty string. A new last member needs a table entry and a changed
 * comparison.
 */
#include "dfe/base/SSLTipos.h"

namespace dfe {

std::string NomeSSLDgst(TSSLDgst d) {
  static const char* const nomes[] = {"dgstMD2", "dgstMD4", "dgstMD5", "dgstRMD160",
                                      "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
  return d <= dgstSHA512 ? nomes[d] : "";
}

std::string NomeSSLCryptLib(TSSLCryptLib v) {
  static const char* const nomes[] = {"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt", "cryCNGCrypt"};
  return v <= cryCNGCrypt ? nomes[v] : "";
}

std::string NomeSSLHttpLib(TSSLHttpLib v) {
  static const char* const nomes[] = {"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"};
  return v <= httpIndy ? nomes[v] : "";
}

std::string NomeSSLXmlSignLib(TSSLXmlSignLib v) {
  static const char* const nomes[] = {"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"};
  return v <= xsLibXml2 ? nomes[v] : "";
}

}  // namespace dfe
