/*
 * Carries one request from text to reply: Enviar fills the request stream, headers and SOAP
 * fields, HTTPMethod sets verb and URL, and the virtual Execute does the exchange. The reply and
 * codes come back through members, so an instance serves one send at a time.
 */
#include "dfe/security/base/TDFeSSLHttpClass.h"

#include <cstdio>

#include "dfe/base/EZORoDFeException.h"

namespace dfe {

namespace {
// Emptying the text does not reset the end-of-file or error flags; without clear() a stream once
// read to its end would refuse further use.
void Limpar(std::stringstream& s) {
  s.str(std::string());
  s.clear();
}
}  // namespace

// Resets results only. DataReq and HeaderReq must survive, because Enviar fills them before
// Execute gets here.
void TDFeSSLHttpClass::PrepararConexao() {
  Limpar(DataResp);
  HTTPResultCode = 0;
  InternalErrorCode = 0;
  CorpoEnviado = false;
}

void TDFeSSLHttpClass::HTTPMethod(const std::string& aMethod, const std::string& aURL) {
  Method = aMethod;
  URL = aURL;
  Execute();
}

void TDFeSSLHttpClass::Clear() {
  Limpar(DataResp);
  Limpar(DataReq);
  HeaderReq.Clear();
  HeaderResp.Clear();
  URL.clear();
  Method.clear();
  MimeType.clear();
  SoapAction.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
  CorpoEnviado = false;
}

std::string TDFeSSLHttpClass::Enviar(const std::string& conteudoXML, const std::string& aURL,
                                     const std::string& aSoapAction, const std::string& aMimeType,
                                     const std::string& aAuthorizationHeader, bool aValidateReturnCode) {
  Limpar(DataReq);
  // On the fiscal-document road the text already holds the UTF-8 bytes of the
  // envelope, so it is sent as it is.
  std::string metodo = "GET";
  if (!conteudoXML.empty()) {
    metodo = "POST";
    DataReq.write(conteudoXML.data(), static_cast<std::streamsize>(conteudoXML.size()));
  }
  // Drops an Authorization header left by the previous send.
  HeaderReq.Clear();
  if (!aAuthorizationHeader.empty()) HeaderReq.AddHeader("Authorization", aAuthorizationHeader);
  SoapAction = aSoapAction;
  MimeType = aMimeType;

  std::string resposta;
  try {
    HTTPMethod(metodo, aURL);
    resposta = DataResp.str();
    // Thrown into the handler below, which discards this text and builds the common message. A 204
    // fails here, as does the 0 left by the base Execute.
    if (aValidateReturnCode && (HTTPResultCode < 200 || HTTPResultCode > 202))
      throw EZORoDFeException("Retorno diferente de 200-202");
  } catch (const std::exception&) {
    resposta = DataResp.str();
    char cab[160];
    std::snprintf(cab, sizeof cab, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ", InternalErrorCode, HTTPResultCode);
    throw EZORoDFeException(std::string(cab) + aURL + "\r\n" + LastErrorDesc() + "\r\n" + resposta);
  }
  return resposta;
}

}  // namespace dfe
