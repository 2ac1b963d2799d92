#pragma once
// Base of the HTTPS back-ends. The base performs no exchange: a transport
// overrides Execute (after running the base, which prepares the connection)
// to send DataReq and fill DataResp, HTTPResultCode and InternalErrorCode.
#include <memory>
#include <sstream>
#include <string>

#include "dfe/security/base/THttpHeader.h"

namespace dfe {

class TDFeSSLBase;

class TDFeSSLHttpClass {
 public:
  explicit TDFeSSLHttpClass(TDFeSSLBase& ssl) : FSSL(ssl) {}
  virtual ~TDFeSSLHttpClass() = default;
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  [[nodiscard]] virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }
  // A new back-end of the same class on the same facade, for a send on a worker
  // thread of its own (its streams, headers and codes are its own).
  [[nodiscard]] virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const {
    return std::make_unique<TDFeSSLHttpClass>(FSSL);
  }
  virtual void PrepararConexao();
  [[nodiscard]] virtual std::string LastErrorDesc() { return ""; }
  virtual void Execute() { PrepararConexao(); }
  virtual void Abortar() {}

  // Posts the text (GET when it is empty) and returns the reply body. Any
  // failure is replaced by one EZORoDFeException with both codes, the URL, the
  // error description and the reply read so far; with aValidateReturnCode a
  // status other than 200-202 is such a failure.
  std::string Enviar(const std::string& conteudoXML, const std::string& aURL, const std::string& aSoapAction,
                     const std::string& aMimeType, const std::string& aAuthorizationHeader, bool aValidateReturnCode);
  void HTTPMethod(const std::string& aMethod, const std::string& aURL);
  void Clear();

  std::stringstream DataResp;
  std::stringstream DataReq;
  THttpHeader HeaderReq;
  THttpHeader HeaderResp;
  std::string URL;
  std::string Method;
  std::string MimeType;
  std::string SoapAction;
  int HTTPResultCode = 0;
  int InternalErrorCode = 0;
  // Whether the last request body left whole; with a failure after that the
  // outcome at the peer is unknown, before it nothing was sent.
  bool CorpoEnviado = false;
  // Set on a worker's back-end: the caller's deadline (and Abortar) ends the
  // exchange, so the transport's own limit stands well behind it and never
  // ends it first with another error.
  bool LimitePeloChamador = false;

 protected:
  TDFeSSLBase& FSSL;
};

}  // namespace dfe
